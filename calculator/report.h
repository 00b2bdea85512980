// report: the result report of one case, printed line by line on the cleared
// page by the script's statements 117 to 204, every number laid out by the
// picture formatter.
//
// Three kinds of line: an empty line; a literal line (fitted on the row,
// printed, then ended); a formatted line (the values formatted one after the
// other into one text, printed with a line end). A formatted line whose
// formatting raised an error prints what it built without a line end and
// leaves the error pending for the statement check.
//
// Needs: astigmatism (CaseResult), picture_format, print, text_cursor
// (clear_screen), errors, statement.
#pragma once

#include "calculator/astigmatism.h"

namespace voran {

// Steps 117 to 134: clears the page, prints the pre- and post-operative blocks
// and the separator.
void print_readings_report(const CaseResult& result);

// Steps 191 and 192: the induced change.
void print_change_report(const CaseResult& result);

// Steps 198 to 204: the wound direction, the changes with and against the
// wound and the exit prompt (left without a line end).
void print_wound_report(const CaseResult& result);

}  // namespace voran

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

#include <string>

#include "calculator/astigmatism.h"

namespace voran {

// The report's own texts: the literal lines and the pictures of the
// formatted lines.
namespace report_text {
inline const std::string pre_op = "  Pre-op";
inline const std::string post_op = "  Post-op";
inline const std::string k_reading = "     ###.##   ###";  // K and its axis
inline const std::string classification = "     Sph= ###.#####   Cyl= ##.#####   Axis= ###   SE= ###.#####";
inline const std::string separator = " " + std::string(64, '-');
inline const std::string induced = "  You have created     Sph ###.#####   Cyl ##.#####  at Axis ###";
inline const std::string wound_direction = "  Operated from ### degree direction --";
inline const std::string with_the_wound = "     With-the-Wound (WTW) you have created ###.#####";
inline const std::string against_the_wound = "     Against-the-Wound (ATW) you have created ###.#####";
inline const std::string exit_prompt = "   Press <Esc> to terminate the program, any other key to repeat";
}  // namespace report_text

// Steps 117 to 134: clears the page, prints the pre- and post-operative blocks
// and the separator.
void print_readings_report(const CaseResult& result);

// Steps 191 and 192: the induced change.
void print_change_report(const CaseResult& result);

// Steps 198 to 204: the wound direction, the changes with and against the
// wound and the exit prompt (left without a line end).
void print_wound_report(const CaseResult& result);

}  // namespace voran

// statement_check: what the script runs after a statement whenever the event
// flag is set. It holds the script while paused, stops it when the stop flag
// is set, and reports a pending error with the statement's step number in a
// message box that asks whether to go on.
//
// Needs: errors, shared_words, error_report (texts), threads (end_program,
// stop_script), platform/message_box, platform/window_placement,
// platform/sleep.
#pragma once

#include <cstdint>

namespace voran {

void statement_check(std::uint32_t step);

// The message box of the statement check for the pending error.
void report_error(std::uint32_t step);

}  // namespace voran

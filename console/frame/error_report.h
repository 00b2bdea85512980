// error_report: the text and title of the box that reports a pending error at
// a statement check.
//
// Needs: error_messages, errors (codes).
#pragma once

#include <cstdint>
#include <string>

#include "console/runtime/errors.h"

namespace voran {

// Codes 300 to 313 end the program after the report instead of offering to go on.
bool is_report_critical(ErrorCode code);

// "Line:<step>", a line feed, the message, and for codes that are not
// critical in the report a line feed and "Continue?".
std::string error_report_text(std::uint32_t step, ErrorCode code);

// "Unhandled Error #<code>", or "Critical Error #<code>" for 300 to 313.
std::string error_report_title(ErrorCode code);

}  // namespace voran

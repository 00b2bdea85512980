/*
 * Builds the error box's text and title from a step number and an error code; codes 300 to 313 are
 * critical, which drops the "Continue?" prompt and changes the title.
 */
#include "console/frame/error_report.h"

#include "console/runtime/error_messages.h"

namespace voran {

bool is_report_critical(ErrorCode code) { return code >= 300 && code <= 313; }

std::string error_report_text(std::uint32_t step, ErrorCode code) {
  std::string text = "Line:" + std::to_string(step) + "\n" + error_message(code);
  if (!is_report_critical(code)) text += "\nContinue?";
  return text;
}

std::string error_report_title(ErrorCode code) {
  return (is_report_critical(code) ? "Critical Error #" : "Unhandled Error #") + std::to_string(code);
}

}  // namespace voran

// error_messages: the texts of the run-time errors. The report's message for
// each code, and the box text and title of each code that ends the process.
//
// Needs: error_codes.
#pragma once

#include "console/runtime/error_codes.h"

namespace voran {

// The message of a code for the error report, or "Unprintable error".
const char* error_message(ErrorCode code);

// The box that a critical code shows before the process ends.
struct CriticalErrorBox {
  const char* text;   // nullptr when the code is not critical
  const char* title;
};

CriticalErrorBox critical_error_box(ErrorCode code);

}  // namespace voran

// errors: the pending run-time error and its reporting.
//
// Console operations return no status: a failing operation calls raise_error,
// the first error of a statement wins and stays pending until the statement
// check after that statement reports it. Critical codes show an OK box and end
// the process with status 0 at once, from whichever thread raised them: the
// frame installs the handler that shows their box; until it does (and in
// tools and tests without a window) the box's title and text go to standard
// error.
//
// Needs: error_codes, error_messages, shared_words (event flag).
#pragma once

#include <cstdint>
#include <string>

#include "console/runtime/error_codes.h"

namespace voran {

// Records code as the pending error (0 or less becomes 5) unless one is
// already pending; sets the event flag. Never returns for a critical code.
void raise_error(std::int64_t code);

// The pending error, 0 when none.
ErrorCode pending_error();
bool error_pending();

// Clears the pending error (the statement check does this after the report).
void clear_pending_error();

// Makes code pending again after a statement set it aside (a report line that
// prints what it built before the check reports the error). Sets the event flag.
void restore_pending_error(ErrorCode code);

// True for the codes that raise_error ends the process with.
bool is_critical_code(ErrorCode code);

// Shows the box of a critical error (title and text) and waits until it is
// closed. raise_error ends the process with status 0 when it returns.
using CriticalErrorHandler = void (*)(const char* title, const char* text);

// Installs handler for every later critical error; nullptr brings back the
// report on standard error.
void set_critical_error_handler(CriticalErrorHandler handler);

}  // namespace voran

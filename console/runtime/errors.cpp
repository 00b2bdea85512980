#include "console/runtime/errors.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include "console/runtime/error_messages.h"
#include "console/runtime/shared_words.h"

namespace voran {

namespace {

std::atomic<ErrorCode> pending{0};
std::atomic<CriticalErrorHandler> critical_handler{nullptr};
std::atomic<bool> critical_box_shown{false};

// write(2) directly: no stdio lock, so this works from any thread, even one
// that was interrupted inside stdio.
void write_to_standard_error(const char* bytes) {
  std::size_t left = std::strlen(bytes);
  while (left > 0) {
    ssize_t written = ::write(STDERR_FILENO, bytes, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Shows the critical box, then ends the process with status 0. _Exit, not exit:
// this may run on any thread while the others still draw, present and hold
// SDL; exit would run the static destructors and atexit handlers under their
// feet (and is not safe to call from two threads at once), which could crash or
// hang the end and turn status 0 into a signal. _Exit leaves the clean-up to
// the system. Nothing of value sits in stdio buffers: the console writes to
// the screen, and standard error is unbuffered.
[[noreturn]] void end_with_critical_error(const CriticalErrorBox& box) {
  if (critical_box_shown.exchange(true)) {
    // Another thread's critical box is up and ends the process when closed.
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(64));
  }
  if (CriticalErrorHandler handler = critical_handler.load()) {
    handler(box.title, box.text);
  } else {
    write_to_standard_error(box.title);
    write_to_standard_error("\n");
    write_to_standard_error(box.text);
    write_to_standard_error("\n");
  }
  std::_Exit(0);
}

}  // namespace

void raise_error(std::int64_t code) {
  constexpr std::int64_t largest = std::numeric_limits<ErrorCode>::max();
  if (code > 0 && code <= largest) {
    CriticalErrorBox box = critical_error_box(static_cast<ErrorCode>(code));
    if (box.text != nullptr) end_with_critical_error(box);
  }
  // A code beyond the 32-bit range must not wrap to 0 and pass for "no error".
  ErrorCode value = (code <= 0 || code > largest) ? 5 : static_cast<ErrorCode>(code);
  ErrorCode expected = 0;
  if (pending.compare_exchange_strong(expected, value)) event_flag.store(1);
}

ErrorCode pending_error() { return pending.load(); }
bool error_pending() { return pending.load() != 0; }
void clear_pending_error() { pending.store(0); }

void restore_pending_error(ErrorCode code) {
  pending.store(code);
  event_flag.store(1);
}

bool is_critical_code(ErrorCode code) { return critical_error_box(code).text != nullptr; }

void set_critical_error_handler(CriticalErrorHandler handler) { critical_handler.store(handler); }

}  // namespace voran

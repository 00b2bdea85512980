#include "console/frame/errors.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "console/frame/error_messages.h"
#include "console/frame/shared_words.h"
#include "platform/message_box.h"
#include "platform/sleep.h"

namespace voran {

namespace {

std::atomic<ErrorCode> pending{0};
std::atomic<bool> critical_box_shown{false};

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
    for (;;) platform::sleep_ms(64);
  }
  platform::message_box(box.title, box.text, platform::BoxButtons::ok, true);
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

}  // namespace voran

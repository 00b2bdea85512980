#include "console/frame/errors.h"

#include <atomic>

#include "console/frame/shared_words.h"

namespace voran {

namespace {
std::atomic<ErrorCode> pending{0};
}

void raise_error(std::int64_t code) {
  // Critical codes end the process at once: handled by the reporter.
  if (code > 0 && is_critical_code(static_cast<ErrorCode>(code))) {
    // Filled in with the critical box; until then treat as pending.
  }
  ErrorCode expected = 0;
  ErrorCode value = code <= 0 ? 5 : static_cast<ErrorCode>(code);
  if (pending.compare_exchange_strong(expected, value)) event_flag.store(1);
}

ErrorCode pending_error() { return pending.load(); }
bool error_pending() { return pending.load() != 0; }
void clear_pending_error() { pending.store(0); }

void restore_pending_error(ErrorCode code) {
  pending.store(code);
  event_flag.store(1);
}

const char* error_message(ErrorCode) { return "Unprintable error"; }
bool is_critical_code(ErrorCode) { return false; }

}  // namespace voran

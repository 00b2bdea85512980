#include "console/screen/present_pause.h"

#include "console/runtime/shared_words.h"
#include "platform/sleep.h"

namespace voran {

std::atomic<std::int32_t> present_pause{0};

bool begin_screen_change() {
  if (automatic_presentation.load() == 0 || main_loop_running.load() == 0) return false;
  std::int32_t expected = 0;
  present_pause.compare_exchange_strong(expected, 1);
  while (present_pause.load() != 2) {
    // A process that is ending presents no more: its main thread waits for
    // this thread, so the change goes ahead unpaused (nothing draws any more)
    // and the script reaches its next statement check.
    if (stop_flag.load() != 0) {
      expected = 1;
      present_pause.compare_exchange_strong(expected, 0);
      return false;
    }
    // The presenter answers within a cycle (16 ms): no need to spin for it.
    platform::sleep_ms(1);
  }
  return true;
}

void end_screen_change(bool paused) {
  if (paused) present_pause.store(0);
}

void acknowledge_present_pause() {
  std::int32_t expected = 1;
  if (present_pause.compare_exchange_strong(expected, 2)) platform::sleep_ms(0);
}

}  // namespace voran

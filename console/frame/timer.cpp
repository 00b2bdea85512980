/*
 * Holds the timer table as one heap array with its count, and runs the thread that rescans it
 * until the stop flag is set. A pause request (timer_pause 1) is acknowledged by storing 2, and
 * while the word stays nonzero the thread only yields.
 */
#include "console/frame/timer.h"

#include <SDL.h>

#include <cmath>
#include <memory>

#include "console/runtime/shared_words.h"
#include "platform/sleep.h"

namespace voran {

namespace {
std::unique_ptr<TimerSlot[]> slots;
int slot_count = 0;
}  // namespace

void reset_timer_table() {
  slots = std::make_unique<TimerSlot[]>(1);
  slot_count = 1;
  slots[0].in_use.store(1);
}

TimerSlot* timer_slots() { return slots.get(); }
int timer_slot_count() { return slot_count; }

bool scan_timers(TimerSlot* table, int count, double now) {
  for (int i = 0; i < count; ++i) {
    TimerSlot& slot = table[i];
    if (slot.in_use.load() != 0 && slot.handler.load() != 0 && slot.enabled.load() != 0 &&
        slot.firing_state.load() == 0) {
      const double interval = slot.interval.load();
      double last = slot.last_fire.load();
      if (now - last > interval) {
        if (last == 0) {
          // The first period only starts the timer.
          slot.last_fire.store(now);
        } else {
          // Interval 0.5, last 10.0: now 10.6 stores 10.5; now 11.2 leaves a gap of 0.7, so 11.2
          // is stored.
          last += interval;
          // A timer that has fallen behind starts over from now.
          if (std::fabs(now - last) >= interval) last = now;
          slot.last_fire.store(last);
          slot.firing_state.store(1);
          event_flag.store(1);
        }
      }
    }
    // Checked after every slot, so a request stops the scan within one slot.
    if (timer_pause.load() == 1) return false;
  }
  return true;
}

int run_timer_thread(void*) {
  std::uint32_t passes = 0;
  while (stop_flag.load() == 0) {
    std::int32_t requested = 1;
    timer_pause.compare_exchange_strong(requested, 2);
    if (timer_pause.load() != 0) {
      platform::sleep_ms(0);
      continue;
    }
    const double now = SDL_GetTicks() * 0.001;
    if (!scan_timers(slots.get(), slot_count, now)) continue;
    ++passes;
    platform::sleep_ms(passes % 4 == 0 ? 1 : 0);
  }
  // Bit 2 of finished_threads marks the timer thread as ended.
  finished_threads.fetch_or(2);
  return 0;
}

}  // namespace voran

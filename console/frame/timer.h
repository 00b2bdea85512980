// timer: the table of timed events and the timer thread that scans it. A due
// slot is marked and the event flag set, so the script handles it at its next
// statement check. This system registers no timed event: slot 0 is in use but
// has no handler, so the thread only polls, yielding on three passes out of
// four and sleeping 1 ms on the fourth, until the stop flag is set.
//
// Needs: shared_words, SDL ticks, platform/sleep.
#pragma once

#include <atomic>
#include <cstdint>

namespace voran {

struct TimerSlot {
  std::atomic<std::uint8_t> in_use{0};
  std::atomic<std::uint32_t> handler{0};  // 0: no script routine attached
  std::atomic<std::uint8_t> enabled{0};
  std::atomic<std::uint8_t> firing_state{0};  // 0 idle, 1 due, 2 running
  std::atomic<double> interval{0};            // seconds
  std::atomic<double> last_fire{0};           // seconds; 0: never
};

// Start-up: one slot, in use, no handler, disabled, idle.
void reset_timer_table();
TimerSlot* timer_slots();
int timer_slot_count();

// One scan at now (seconds): marks the slots that came due and sets the event
// flag for them. Returns false when a pause request arrived during the scan
// (the scan is to start again).
bool scan_timers(TimerSlot* slots, int count, double now);

// The timer thread's body (an SDL thread function).
int run_timer_thread(void* unused);

}  // namespace voran

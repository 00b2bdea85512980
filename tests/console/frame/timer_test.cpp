/*
 * Tests the timer scan. scan_timers walks an array of slots at a given time. It starts a timer on
 * its first period, marks a slot that has fallen due as firing and raises the shared event flag.
 * It returns false when timer_pause is set. reset_timer_table leaves a single slot that is in use,
 * has handler 0 and is disabled.
 */
#include "console/frame/timer.h"

#include <gtest/gtest.h>

#include "console/runtime/shared_words.h"

namespace voran {
namespace {

TEST(TimerTest, StartTableHasOneIdleSlotThatNeverFires) {
  reset_timer_table();
  ASSERT_EQ(timer_slot_count(), 1);
  TimerSlot& slot = timer_slots()[0];
  EXPECT_EQ(slot.in_use.load(), 1);
  EXPECT_EQ(slot.handler.load(), 0u);
  EXPECT_EQ(slot.enabled.load(), 0);
  event_flag.store(0);
  slot.enabled.store(1);  // enabled, but no routine attached
  // Enabled with handler 0: the scan still completes and returns true, but it neither marks the
  // slot firing nor raises the event flag.
  EXPECT_TRUE(scan_timers(timer_slots(), 1, 100.0));
  EXPECT_EQ(slot.firing_state.load(), 0);
  EXPECT_EQ(event_flag.load(), 0);
}

TEST(TimerTest, FirstPeriodStartsTheTimerThenItFallsDueEachInterval) {
  TimerSlot slot;
  slot.in_use.store(1);
  slot.handler.store(7);
  slot.enabled.store(1);
  slot.interval.store(0.5);
  event_flag.store(0);
  // The first scan only records the start, setting last_fire to the scan time of 10.0; nothing
  // fires yet.
  scan_timers(&slot, 1, 10.0);
  EXPECT_EQ(slot.last_fire.load(), 10.0);
  EXPECT_EQ(slot.firing_state.load(), 0);
  scan_timers(&slot, 1, 10.4);
  EXPECT_EQ(slot.firing_state.load(), 0);
  // 10.6 is past 10.0 + 0.5, so the slot fires, and last_fire advances by one interval to 10.5
  // rather than jumping to the scan time.
  scan_timers(&slot, 1, 10.6);
  EXPECT_EQ(slot.firing_state.load(), 1);
  EXPECT_EQ(slot.last_fire.load(), 10.5);
  EXPECT_EQ(event_flag.load(), 1);
  // A due slot waits for its routine; once idle again, a timer that has
  // fallen behind starts over from now.
  scan_timers(&slot, 1, 13.0);
  EXPECT_EQ(slot.last_fire.load(), 10.5);
  slot.firing_state.store(0);
  // With firing_state back at 0 and 13.0 far past 10.5 + 0.5, last_fire goes straight to 13.0
  // instead of stepping through 11.0, 11.5 and so on.
  scan_timers(&slot, 1, 13.0);
  EXPECT_EQ(slot.last_fire.load(), 13.0);
  EXPECT_EQ(slot.firing_state.load(), 1);
}

TEST(TimerTest, APauseRequestDuringTheScanRestartsIt) {
  TimerSlot slots[2];
  timer_pause.store(1);
  EXPECT_FALSE(scan_timers(slots, 2, 1.0));
  timer_pause.store(0);
  EXPECT_TRUE(scan_timers(slots, 2, 1.0));
}

}  // namespace
}  // namespace voran

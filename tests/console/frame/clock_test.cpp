/*
 * Checks three things: turning elapsed milliseconds into an 18.2 Hz tick count, the clock wrapping
 * at midnight, and storing the count in low memory at 0x46C, least significant byte first.
 */
#include "console/frame/clock.h"

#include <gtest/gtest.h>

#include "console/runtime/low_memory.h"

namespace voran {
namespace {

TEST(ClockTest, TickCountFollowsTheEighteenPointTwoHertzTimer) {
  struct Case {
    std::uint32_t ms;
    std::uint32_t ticks;
  };
  // Each expected count is the milliseconds times 18.2 / 1000, rounded down: 55 ms gives 1.001, so
  // 1, and 54 ms gives 0.98, so 0.
  const Case cases[] = {
      {0, 0}, {54, 0}, {55, 1}, {1000, 18}, {3600000, 65520}, {86399999, 1572479},
  };
  for (const Case& c : cases) EXPECT_EQ(tick_count_from_ms(c.ms), c.ticks) << c.ms << " ms";
}

TEST(ClockTest, MillisecondsWrapAtMidnight) {
  // Started at 23:59:59.000 local time with SDL at 5000 ticks.
  const std::uint32_t start_ms = 86399000;
  EXPECT_EQ(clock_ms_from_ticks(5000, 5000, start_ms), 86399000u);
  EXPECT_EQ(clock_ms_from_ticks(5999, 5000, start_ms), 86399999u);
  // The arguments are the current SDL ticks, the starting ticks and the starting milliseconds;
  // 86399000 + 1000 reaches 86400000 and wraps to 0.
  EXPECT_EQ(clock_ms_from_ticks(6000, 5000, start_ms), 0u);
  EXPECT_EQ(clock_ms_from_ticks(6055, 5000, start_ms), 55u);
  // SDL's tick counter itself wraps after 49.7 days: unsigned arithmetic carries on.
  EXPECT_EQ(clock_ms_from_ticks(10, 0xFFFFFFF0u, 0), 26u);
}

TEST(ClockTest, TickCountLandsInLowMemoryLeastSignificantByteFirst) {
  store_tick_count(tick_count_from_ms(55));
  EXPECT_EQ(low_memory[0x46C], 1);
  EXPECT_EQ(low_memory[0x46D], 0);
  EXPECT_EQ(low_memory[0x46E], 0);

  low_memory[0x46F] = 0xAB;  // the byte after the count is not touched
  store_tick_count(tick_count_from_ms(3600000));
  // 65520 is 0xFFF0.
  EXPECT_EQ(low_memory[0x46C], 0xF0);
  EXPECT_EQ(low_memory[0x46D], 0xFF);
  EXPECT_EQ(low_memory[0x46E], 0x00);
  EXPECT_EQ(low_memory[0x46F], 0xAB);

  store_tick_count(0x12345678);
  EXPECT_EQ(low_memory[0x46C], 0x78);
  EXPECT_EQ(low_memory[0x46D], 0x56);
  EXPECT_EQ(low_memory[0x46E], 0x34);
}

}  // namespace
}  // namespace voran

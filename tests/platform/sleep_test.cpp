#include "platform/sleep.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Sleep, SleepsAtLeastTheGivenTime) {
  auto start = std::chrono::steady_clock::now();
  voran::platform::sleep_ms(20);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(20));
}

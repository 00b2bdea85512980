#include "platform/sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace voran::platform {
namespace {

// The bell's tone: 783.99 Hz for 0.2 s at 22050 samples a second. Its
// length, its pitch (counted in sign changes) and its quiet ends.
TEST(Sound, ToneSamplesHaveTheToneLengthAndPitch) {
  const std::vector<std::int16_t> samples = tone_samples(22050, 783.99, 200);
  ASSERT_EQ(samples.size(), 4410u);
  int rises = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
  // 0.2 s of 783.99 Hz is 156.8 periods.
  EXPECT_NEAR(rises, 157, 1);
  EXPECT_EQ(samples.front(), 0);
  EXPECT_LE(std::abs(samples.back()), 200);
  int loudest = 0;
  for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_GT(loudest, 4000);
  EXPECT_LT(loudest, 32767);
}

// Without SDL's audio started (as here) the tone is the pause alone.
TEST(Sound, WithoutAudioTheToneKeepsItsPause) {
  const auto start = std::chrono::steady_clock::now();
  play_tone(783.99, 200, 250);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
}

}  // namespace
}  // namespace voran::platform

// Meridians and the double-angle plane: every wrap at its edges (negative,
// exactly 180, a hair below 0, huge, -0), the NaN policy, and vectors that
// come back to the meridian and magnitude they were made from.
#include "series/core/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace voran::series {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Same value, and 0 never as -0 (which would print as "-0").
void expect_same(double got, double expected, const char* what, double in) {
  EXPECT_EQ(got, expected) << what << "(" << in << ")";
  EXPECT_FALSE(got == 0 && std::signbit(got)) << what << "(" << in << ") gave -0";
}

TEST(Geometry, MeridiansWrapIntoHalfOpenRanges) {
  const double huge_turns = 180 * std::ldexp(1.0, 60);  // exactly 2^60 half turns
  const struct {
    double in, wrap_180, wrap_90;
  } cases[] = {
      {0, 0, 0},
      {30, 30, 30},
      {89.5, 89.5, 89.5},
      {90, 90, -90},
      {179.5, 179.5, -0.5},
      {180, 0, 0},
      {360, 0, 0},
      {540.25, 0.25, 0.25},
      {-30, 150, -30},
      {-90, 90, -90},
      {-90.5, 89.5, 89.5},
      {-180, 0, 0},
      {-0.0, 0, 0},
      {-1e-20, 0, -1e-20},  // 180 - 1e-20 rounds to 180, which is 0
      {huge_turns, 0, 0},
      {huge_turns + 3 * 32768, 24, 24},  // doubles there are 32768 apart: three steps are 546 half turns + 24
      {-huge_turns, 0, 0},
  };
  for (const auto& c : cases) {
    expect_same(wrap_180(c.in), c.wrap_180, "wrap_180", c.in);
    EXPECT_EQ(wrap_90(c.in), c.wrap_90) << "wrap_90(" << c.in << ")";
  }
  // Any finite value lands in range.
  for (double v : {1e300, -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
    const double w = wrap_180(v);
    EXPECT_TRUE(w >= 0 && w < 180) << v << " -> " << w;
    const double g = wrap_90(v);
    EXPECT_TRUE(g >= -90 && g < 90) << v << " -> " << g;
  }
}

TEST(Geometry, MirroredAndShownMeridians) {
  const struct {
    double in, mirrored, shown;
  } cases[] = {
      {0, 0, 0},     {30, 150, 30},  {90, 90, 90},   {179, 1, 179}, {180, 0, 0},
      {-30, 30, 150},  {89.4, 90.6, 89}, {89.6, 90.4, 90}, {179.49, 0.51, 179}, {179.5, 0.5, 0},
      {-0.4, 0.4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(mirrored_meridian(c.in), c.mirrored, 1e-12) << c.in;
    expect_same(shown_meridian(c.in), c.shown, "shown_meridian", c.in);
  }
  expect_same(mirrored_meridian(0), 0, "mirrored_meridian", 0);
  expect_same(mirrored_meridian(180), 0, "mirrored_meridian", 180);
}

TEST(Geometry, AMeridianThatIsNoNumberStaysNoNumber) {
  for (double bad : {nan, inf, -inf}) {
    EXPECT_TRUE(std::isnan(wrap_180(bad))) << bad;
    EXPECT_TRUE(std::isnan(wrap_90(bad))) << bad;
    EXPECT_TRUE(std::isnan(mirrored_meridian(bad))) << bad;
    EXPECT_TRUE(std::isnan(shown_meridian(bad))) << bad;
    const Vec2 v = double_angle(1, bad);
    EXPECT_TRUE(std::isnan(v.x) && std::isnan(v.y)) << bad;
    const Vec2 turned = referred_to_meridian({1, 0}, bad);
    EXPECT_TRUE(std::isnan(turned.x) && std::isnan(turned.y)) << bad;
  }
  EXPECT_TRUE(std::isnan(meridian_of({nan, 0})));
  EXPECT_TRUE(std::isnan(magnitude_of({nan, 1})));
}

TEST(Geometry, DoubleAngleVectorsComeBackToTheirMeridianAndMagnitude) {
  // Every whole meridian (taken from a table within -360..360, worked out
  // beyond it) and fractional ones, positive and negative.
  for (double magnitude : {0.25, 1.0, 3.75}) {
    for (double meridian = -400; meridian <= 400; meridian += 0.5) {
      const Vec2 v = double_angle(magnitude, meridian);
      const double a = 2 * meridian * std::numbers::pi / 180;
      EXPECT_NEAR(v.x, magnitude * std::cos(a), 1e-12) << meridian;
      EXPECT_NEAR(v.y, magnitude * std::sin(a), 1e-12) << meridian;
      EXPECT_NEAR(magnitude_of(v), magnitude, 1e-12) << meridian;
      const double back = meridian_of(v);
      EXPECT_TRUE(back >= 0 && back < 180) << meridian << " -> " << back;
      EXPECT_NEAR(wrap_90(back - meridian), 0, 1e-9) << meridian << " -> " << back;
    }
  }
  expect_same(meridian_of({0, 0}), 0, "meridian_of", 0);
  expect_same(meridian_of({1, -0.0}), 0, "meridian_of", 0);
}

TEST(Geometry, ReferringToAMeridianTurnsItToZero) {
  for (double wound : {0.0, 1.0, 45.0, 120.0, 179.0, 12.5, 300.0, -60.0}) {
    for (double meridian : {0.0, 10.0, 90.0, 133.25}) {
      const Vec2 v = referred_to_meridian(double_angle(0.5, meridian), wound);
      EXPECT_NEAR(magnitude_of(v), 0.5, 1e-12);
      EXPECT_NEAR(wrap_90(meridian_of(v) - (meridian - wound)), 0, 1e-9) << meridian << " from " << wound;
    }
  }
}

TEST(Geometry, TurnBetweenVectorsIsInMinusPiToPi) {
  const struct {
    Vec2 from, to;
    double turn;
  } cases[] = {
      {{1, 0}, {2, 0}, 0},
      {{1, 0}, {0, 1}, std::numbers::pi / 2},
      {{1, 0}, {0, -1}, -std::numbers::pi / 2},
      {{0, 1}, {1, 0}, -std::numbers::pi / 2},
      {{1, 0}, {-1, 0}, std::numbers::pi},
      {{1, -0.0}, {-1, -0.0}, std::numbers::pi},  // atan2 gives -pi here
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(turn_between(c.from, c.to), c.turn)
        << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")";
}

}  // namespace
}  // namespace voran::series

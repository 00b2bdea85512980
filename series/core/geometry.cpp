#include "series/core/geometry.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace voran::series {

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

double double_angle_radians(double meridian_degrees) { return 2 * meridian_degrees / degrees_per_radian; }

// Cosine and sine of the double angle of every whole meridian from -360 to
// 360 degrees, worked out once by the same expression as any other meridian,
// so that taking them from the table changes no digit. The calculator's axes
// are whole degrees.
struct WholeMeridians {
  static constexpr int reach = 360;
  std::array<double, 2 * reach + 1> cos{}, sin{};
  WholeMeridians() {
    for (int m = -reach; m <= reach; ++m) {
      const double a = double_angle_radians(m);
      cos[static_cast<std::size_t>(m + reach)] = std::cos(a);
      sin[static_cast<std::size_t>(m + reach)] = std::sin(a);
    }
  }
};

struct Turn {
  double cos = 1;
  double sin = 0;
};

Turn turn_by(double meridian) {
  const double turn = -2 * meridian * std::numbers::pi / 180;
  return {std::cos(turn), std::sin(turn)};
}

// The turns of the whole meridians, worked out once by the same expression
// (the dialogue's wound is a whole number of degrees).
Turn meridian_turn(double meridian) {
  static const std::array<Turn, 180> whole = [] {
    std::array<Turn, 180> turns;
    for (int m = 0; m < 180; ++m) turns[static_cast<std::size_t>(m)] = turn_by(m);
    return turns;
  }();
  if (meridian == std::trunc(meridian)) return whole[static_cast<std::size_t>(meridian)];
  return turn_by(meridian);
}

}  // namespace

Vec2 double_angle(double magnitude, double meridian_degrees) {
  static const WholeMeridians whole;
  if (meridian_degrees >= -WholeMeridians::reach && meridian_degrees <= WholeMeridians::reach &&
      meridian_degrees == std::trunc(meridian_degrees)) {
    const auto i = static_cast<std::size_t>(static_cast<int>(meridian_degrees) + WholeMeridians::reach);
    return {magnitude * whole.cos[i], magnitude * whole.sin[i]};
  }
  const double a = double_angle_radians(meridian_degrees);
  return {magnitude * std::cos(a), magnitude * std::sin(a)};
}

double magnitude_of(Vec2 v) { return std::hypot(v.x, v.y); }

double meridian_of(Vec2 v) {
  if (v.x == 0 && v.y == 0) return 0;
  return wrap_180(std::atan2(v.y, v.x) * degrees_per_radian / 2);
}

double wrap_180(double degrees) {
  double d = std::fmod(degrees, 180.0);  // NaN for NaN and infinities
  if (d < 0) d += 180.0;
  if (d >= 180.0) d = 0;  // -tiny + 180 can round up to 180
  return d + 0.0;         // -0 + 0 is 0
}

double wrap_90(double degrees) {
  double d = std::fmod(degrees, 180.0);
  if (d < -90) d += 180;
  if (d >= 90) d -= 180;
  return d;
}

double mirrored_meridian(double degrees) { return wrap_180(180 - degrees); }

double shown_meridian(double degrees) { return wrap_180(std::round(degrees)); }

Vec2 referred_to_meridian(Vec2 v, double meridian) {
  const Turn turn = meridian_turn(wrap_180(meridian));
  return {turn.cos * v.x - turn.sin * v.y, turn.sin * v.x + turn.cos * v.y};
}

double turn_between(Vec2 from, Vec2 to) {
  const double turn = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
  return turn <= -std::numbers::pi ? std::numbers::pi : turn;
}

}  // namespace voran::series

// geometry: astigmatisms as points of the double-angle plane, and meridians.
// A meridian is an axis, so A and A + 180 degrees are one meridian: every
// meridian the series tool reads, sums or shows is brought into [0, 180)
// here and nowhere else.
//
// A meridian that is not a number (NaN, or infinite) stays NaN: a figure
// that cannot be worked out shows as such and is never taken for 0 degrees.
//
// Needs: nothing but the C++ library.
#pragma once

namespace voran::series {

// A point of the double-angle plane, in dioptres: (C cos 2A, C sin 2A).
struct Vec2 {
  double x = 0;
  double y = 0;
};

// The vector of an astigmatism of magnitude C at meridian A degrees.
Vec2 double_angle(double magnitude, double meridian_degrees);
double magnitude_of(Vec2 v);
// The meridian a vector stands for: half its angle, in degrees [0, 180).
double meridian_of(Vec2 v);

// A meridian in degrees brought into [0, 180); -0 becomes 0.
double wrap_180(double degrees);
// A difference of two meridians brought into [-90, 90): how far, and which
// way, one lies from the other.
double wrap_90(double degrees);
// A meridian reflected about the vertical: A -> 180 - A, in [0, 180).
double mirrored_meridian(double degrees);
// The whole degree a meridian is shown as: rounded, and one that rounds to
// 180 shown as 0.
double shown_meridian(double degrees);

// The vector as seen with `meridian` turned to 0 degrees (the SIA referred
// to the wound): turned by twice the meridian, clockwise.
Vec2 referred_to_meridian(Vec2 v, double meridian);
// The angle in radians, in (-pi, pi], that turns the direction of `from`
// onto that of `to`, counter-clockwise positive.
double turn_between(Vec2 from, Vec2 to);

}  // namespace voran::series

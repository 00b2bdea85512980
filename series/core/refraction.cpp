#include "series/core/refraction.h"

#include <cmath>

namespace voran::series {

Refraction plus_cylinder(const Refraction& r) {
  if (r.cylinder < 0) return {r.sphere + r.cylinder, -r.cylinder, wrap_180(r.axis + 90)};
  return {r.sphere, r.cylinder, wrap_180(r.axis)};
}

Refraction at_corneal_plane(const Refraction& r, double vertex_mm) {
  const Refraction plus = plus_cylinder(r);
  const double d = vertex_mm / 1000;
  // The sphere acts along the axis, sphere + cylinder across it.
  const double along = plus.sphere / (1 - d * plus.sphere);
  const double across_power = plus.sphere + plus.cylinder;
  const double across = across_power / (1 - d * across_power);
  return {along, across - along, plus.axis};
}

double spherical_equivalent(const Refraction& r) { return r.sphere + r.cylinder / 2; }

Vec2 astigmatism_vector(const Refraction& r) {
  const Refraction plus = plus_cylinder(r);
  return double_angle(plus.cylinder, plus.axis);
}

}  // namespace voran::series

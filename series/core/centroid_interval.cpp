#include "series/core/centroid_interval.h"

#include <algorithm>
#include <array>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace voran::series {

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// In the ellipse's own frame: the centroid c = (c1, c2) along the major and
// minor axes, q = (a², b²).
struct Frame {
  std::array<double, 2> c;
  std::array<double, 2> q;
  double a, b;
};

bool holds_origin(const Frame& f) {
  if (f.a == 0) return f.c[0] == 0 && f.c[1] == 0;
  if (f.b == 0) return f.c[1] == 0 && std::fabs(f.c[0]) <= f.a;
  const double u = f.c[0] / f.a, v = f.c[1] / f.b;
  return u * u + v * v <= 1;
}

// The root t > 0 of sum q_i c_i² / (t + d_i)² = 1 over the poles i (c_i ≠
// 0), d_i >= 0 the distance of each pole from the nearest one. Solved in t
// rather than in the multiplier itself, so that t + d_i keeps its digits
// however close the root comes to a pole.
double pole_distance(const Frame& f, const std::array<double, 2>& d, const std::array<bool, 2>& pole) {
  const auto excess = [&](double t) {
    double g = 0;
    for (int i = 0; i < 2; ++i)
      if (pole[i]) g += f.q[i] * f.c[i] * f.c[i] / ((t + d[i]) * (t + d[i]));
    return g - 1;
  };
  // At t = sqrt(q_k) |c_k| of the nearest pole its own term is 1 already;
  // at t = sqrt(sum q_i c_i²) the sum is at most 1.
  double lo = 0, hi = 0;
  for (int i = 0; i < 2; ++i) {
    if (!pole[i]) continue;
    if (d[i] == 0) lo = std::max(lo, std::sqrt(f.q[i]) * std::fabs(f.c[i]));
    hi += f.q[i] * f.c[i] * f.c[i];
  }
  hi = std::sqrt(hi);
  const double f_lo = excess(lo), f_hi = excess(hi);
  if (f_lo <= 0) return lo;
  if (f_hi >= 0) return hi;
  std::uintmax_t iterations = 200;
  const auto root = boost::math::tools::toms748_solve(excess, lo, hi, f_lo, f_hi,
                                                      boost::math::tools::eps_tolerance<double>(), iterations);
  return (root.first + root.second) / 2;
}

double distance_at(const Frame& f, double y1, double y2) { return std::hypot(f.c[0] + y1, f.c[1] + y2); }

// Nearest and farthest distances from zero to the ellipse's boundary, a > b > 0.
Interval boundary_distances(const Frame& f) {
  std::vector<double> candidates;
  const std::array<bool, 2> pole{f.c[0] != 0, f.c[1] != 0};
  if (pole[0] || pole[1]) {
    const double q_near = pole[1] ? f.q[1] : f.q[0];  // the smaller pole
    const double q_far = pole[0] ? f.q[0] : f.q[1];   // the larger
    // Nearest: the multiplier below every pole, q_near - t.
    const std::array<double, 2> below{f.q[0] - q_near, f.q[1] - q_near};
    const double t_near = pole_distance(f, below, pole);
    std::array<double, 2> y{};
    for (int i = 0; i < 2; ++i) y[i] = pole[i] ? -f.q[i] * f.c[i] / (t_near + below[i]) : 0;
    candidates.push_back(distance_at(f, y[0], y[1]));
    // Farthest: the multiplier above every pole, q_far + t.
    const std::array<double, 2> above{q_far - f.q[0], q_far - f.q[1]};
    const double t_far = pole_distance(f, above, pole);
    for (int i = 0; i < 2; ++i) y[i] = pole[i] ? f.q[i] * f.c[i] / (t_far + above[i]) : 0;
    candidates.push_back(distance_at(f, y[0], y[1]));
  }
  // With the centroid on an axis (c_i = 0) the multiplier q_i gives the
  // points off that axis, where they exist.
  for (int i = 0; i < 2; ++i) {
    if (pole[i]) continue;
    const int j = 1 - i;
    const double yj = f.q[j] * f.c[j] / (f.q[i] - f.q[j]);
    const double rest = 1 - yj * yj / f.q[j];
    if (rest < 0) continue;
    const double yi = std::sqrt(f.q[i] * rest);
    candidates.push_back(i == 0 ? distance_at(f, yi, yj) : distance_at(f, yj, yi));
  }
  const auto [lo, hi] = std::minmax_element(candidates.begin(), candidates.end());
  return {*lo, *hi};
}

Interval magnitude_range(const Frame& f) {
  Interval r;
  const double c = std::hypot(f.c[0], f.c[1]);
  if (f.a == f.b) {  // a circle, or a point
    r = {std::max(0.0, c - f.a), c + f.a};
  } else if (f.b == 0) {  // a segment along the major axis
    const double along = std::fabs(f.c[0]);
    r = {std::hypot(std::max(0.0, along - f.a), f.c[1]), std::hypot(along + f.a, f.c[1])};
  } else {
    r = boundary_distances(f);
  }
  if (holds_origin(f)) r.lower = 0;
  return r;
}

// The angles (radians, counter-clockwise from the centroid's direction) of
// the two tangents from zero; zero outside the ellipse.
std::array<double, 2> tangent_angles(const Frame& f) {
  // Normals n of lines through zero that touch the ellipse: n'(cc' - Q)n =
  // 0, i.e. h + g cos 2β + k sin 2β = 0.
  const double m11 = f.c[0] * f.c[0] - f.q[0];
  const double m22 = f.c[1] * f.c[1] - f.q[1];
  const double m12 = f.c[0] * f.c[1];
  const double h = (m11 + m22) / 2, g = (m11 - m22) / 2;
  const double radius = std::hypot(g, m12);
  const double spread = radius > 0 ? std::acos(std::clamp(-h / radius, -1.0, 1.0)) : 0;
  const double base = std::atan2(m12, g);
  std::array<double, 2> angles{};
  for (int k = 0; k < 2; ++k) {
    const double beta = (base + (k == 0 ? -spread : spread)) / 2;
    const double n1 = std::cos(beta), n2 = std::sin(beta);
    const double nqn = f.q[0] * n1 * n1 + f.q[1] * n2 * n2;
    const double nc = n1 * f.c[0] + n2 * f.c[1];
    if (!(nqn > 0)) continue;  // a segment in line with zero: no width to either side
    // The touching point: c less Q n / sqrt(n'Qn) on the side of zero.
    const double s = (nc > 0 ? -1 : 1) / std::sqrt(nqn);
    const double x1 = f.c[0] + s * f.q[0] * n1;
    const double x2 = f.c[1] + s * f.q[1] * n2;
    angles[k] = std::atan2(f.c[0] * x2 - f.c[1] * x1, f.c[0] * x1 + f.c[1] * x2);
  }
  if (angles[0] > angles[1]) std::swap(angles[0], angles[1]);
  return angles;
}

}  // namespace

CentroidInterval centroid_interval(Vec2 centroid, const Ellipse& e) {
  const double theta = e.angle / degrees_per_radian;
  const double cos_t = std::cos(theta), sin_t = std::sin(theta);
  Frame f;
  f.a = e.semi_major;
  f.b = e.semi_minor;
  f.q = {f.a * f.a, f.b * f.b};
  f.c = {centroid.x * cos_t + centroid.y * sin_t, -centroid.x * sin_t + centroid.y * cos_t};
  CentroidInterval r;
  r.magnitude = magnitude_range(f);
  if (holds_origin(f)) return r;
  const double direction = std::atan2(centroid.y, centroid.x);
  const auto [low, high] = tangent_angles(f);
  r.meridian = MeridianRange{wrap_180((direction + low) * degrees_per_radian / 2),
                             wrap_180((direction + high) * degrees_per_radian / 2)};
  return r;
}

Computed<CentroidInterval> centroid_interval(const VectorSummary& s) {
  if (!s.confidence) return NotComputed::too_few_cases;
  return centroid_interval(s.centroid, *s.confidence);
}

}  // namespace voran::series

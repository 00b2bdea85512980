#include "series/core/hotelling_tests.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <stdexcept>

namespace voran::series {

namespace {

// d' S⁻¹ d for a 2 × 2 covariance S, or nothing when S is singular.
std::optional<double> mahalanobis_squared(Vec2 d, double sxx, double syy, double sxy) {
  const double half_trace = (sxx + syy) / 2;
  const double root = std::hypot((sxx - syy) / 2, sxy);
  const double larger = half_trace + root;
  const double smaller = half_trace - root;
  if (!(larger > 0) || smaller <= singular_ratio * larger) return std::nullopt;
  const double det = sxx * syy - sxy * sxy;
  return (syy * d.x * d.x - 2 * sxy * d.x * d.y + sxx * d.y * d.y) / det;
}

HotellingTest with_f(double t2, double f_factor, double df2) {
  HotellingTest h;
  h.t2 = t2;
  h.f = f_factor * t2;
  h.df1 = 2;
  h.df2 = df2;
  h.p = boost::math::cdf(boost::math::complement(boost::math::fisher_f_distribution<double>(2, df2), h.f));
  return h;
}

VectorMoments moments_of(std::span<const Vec2> points) {
  VectorMoments m;
  for (const Vec2& v : points) m.add(v);
  return m;
}

}  // namespace

Computed<HotellingTest> hotelling_two_sample(const VectorMoments& a, const VectorMoments& b) {
  if (a.n < minimum_cases_for_test || b.n < minimum_cases_for_test) return NotComputed::too_few_cases;
  const double n1 = static_cast<double>(a.n);
  const double n2 = static_cast<double>(b.n);
  const double pooled = n1 + n2 - 2;
  const Vec2 d{a.mean_x - b.mean_x, a.mean_y - b.mean_y};
  const auto form =
      mahalanobis_squared(d, (a.m2_x + b.m2_x) / pooled, (a.m2_y + b.m2_y) / pooled, (a.c_xy + b.c_xy) / pooled);
  if (!form) return NotComputed::singular_covariance;
  const double t2 = n1 * n2 / (n1 + n2) * *form;
  return with_f(t2, (n1 + n2 - 3) / (2 * pooled), n1 + n2 - 3);
}

Computed<HotellingTest> hotelling_two_sample(std::span<const Vec2> a, std::span<const Vec2> b) {
  return hotelling_two_sample(moments_of(a), moments_of(b));
}

Computed<HotellingTest> paired_hotelling(const VectorMoments& d) {
  if (d.n < minimum_cases_for_test) return NotComputed::too_few_cases;
  const double n = static_cast<double>(d.n);
  const auto form = mahalanobis_squared({d.mean_x, d.mean_y}, d.m2_x / (n - 1), d.m2_y / (n - 1), d.c_xy / (n - 1));
  if (!form) return NotComputed::singular_covariance;
  return with_f(n * *form, (n - 2) / (2 * (n - 1)), n - 2);
}

Computed<HotellingTest> paired_hotelling(std::span<const Vec2> before, std::span<const Vec2> after) {
  if (before.size() != after.size()) throw std::invalid_argument("paired Hotelling: before and after differ in length");
  VectorMoments d;
  for (std::size_t i = 0; i < before.size(); ++i) d.add({after[i].x - before[i].x, after[i].y - before[i].y});
  return paired_hotelling(d);
}

}  // namespace voran::series

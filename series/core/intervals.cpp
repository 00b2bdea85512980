#include "series/core/intervals.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <stdexcept>

namespace voran::series {

namespace {

double upper_tail_quantile() { return (1 + confidence_level) / 2; }

double share_of(ShareCount s) { return static_cast<double>(s.within) / static_cast<double>(s.n); }

}  // namespace

Computed<Interval> mean_interval(const RunningMoments& m) {
  if (m.n < 2) return NotComputed::too_few_cases;
  const double n = static_cast<double>(m.n);
  const double t = boost::math::quantile(boost::math::students_t_distribution<double>(n - 1), upper_tail_quantile());
  const double half = t * std::sqrt(m.m2 / (n - 1) / n);
  return Interval{m.mean - half, m.mean + half};
}

Computed<Interval> mean_interval(std::span<const double> values) {
  RunningMoments m;
  for (double v : values) m.add(v);
  return mean_interval(m);
}

Computed<Interval> wilson_interval(ShareCount s) {
  if (s.within > s.n) throw std::invalid_argument("Wilson interval: more cases within than in the group");
  if (s.n == 0) return NotComputed::too_few_cases;
  const double z = boost::math::quantile(boost::math::normal_distribution<double>(), upper_tail_quantile());
  const double n = static_cast<double>(s.n);
  const double p = share_of(s);
  const double z2 = z * z;
  const double denominator = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / denominator;
  const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denominator;
  // At a share of 0 or 1 one end is 0 or 1 but for rounding.
  return Interval{s.within == 0 ? 0.0 : centre - half, s.within == s.n ? 1.0 : centre + half};
}

Computed<ShareDifference> share_difference(ShareCount a, ShareCount b) {
  const Computed<Interval> wa = wilson_interval(a);
  const Computed<Interval> wb = wilson_interval(b);
  if (!wa || !wb) return NotComputed::too_few_cases;
  const double pa = share_of(a), pb = share_of(b);
  ShareDifference d;
  d.difference = pa - pb;
  d.interval.lower = d.difference - std::hypot(pa - wa->lower, wb->upper - pb);
  d.interval.upper = d.difference + std::hypot(wa->upper - pa, pb - wb->lower);
  return d;
}

}  // namespace voran::series

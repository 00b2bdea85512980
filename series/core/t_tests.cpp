#include "series/core/t_tests.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <stdexcept>

namespace voran::series {

namespace {

TTest with_p(double mean_difference, double standard_error, double df) {
  TTest t;
  t.mean_difference = mean_difference;
  t.t = mean_difference / standard_error;
  t.df = df;
  t.p = 2 * boost::math::cdf(boost::math::complement(boost::math::students_t_distribution<double>(df), std::fabs(t.t)));
  return t;
}

RunningMoments moments_of(std::span<const double> values) {
  RunningMoments m;
  for (double v : values) m.add(v);
  return m;
}

}  // namespace

Computed<TTest> welch_t_test(const RunningMoments& a, const RunningMoments& b) {
  if (a.n < minimum_cases_for_test || b.n < minimum_cases_for_test) return NotComputed::too_few_cases;
  const double na = static_cast<double>(a.n);
  const double nb = static_cast<double>(b.n);
  const double wa = a.m2 / (na - 1) / na;  // squared standard errors of the means
  const double wb = b.m2 / (nb - 1) / nb;
  if (wa + wb == 0) return NotComputed::no_spread;
  const double df = (wa + wb) * (wa + wb) / (wa * wa / (na - 1) + wb * wb / (nb - 1));
  return with_p(a.mean - b.mean, std::sqrt(wa + wb), df);
}

Computed<TTest> welch_t_test(std::span<const double> a, std::span<const double> b) {
  return welch_t_test(moments_of(a), moments_of(b));
}

Computed<TTest> paired_t_test(const RunningMoments& d) {
  if (d.n < minimum_cases_for_test) return NotComputed::too_few_cases;
  const double n = static_cast<double>(d.n);
  if (d.m2 == 0) return NotComputed::no_spread;
  return with_p(d.mean, std::sqrt(d.m2 / (n - 1) / n), n - 1);
}

Computed<TTest> paired_t_test(std::span<const double> before, std::span<const double> after) {
  if (before.size() != after.size()) throw std::invalid_argument("paired t-test: before and after differ in length");
  RunningMoments d;
  for (std::size_t i = 0; i < before.size(); ++i) d.add(after[i] - before[i]);
  return paired_t_test(d);
}

}  // namespace voran::series

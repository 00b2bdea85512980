#include "series/core/rank_tests.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "series/core/exact_rank_p.h"
#include "series/core/ranks.h"

namespace voran::series {

namespace {

double two_sided_normal_p(double z) {
  const double p = 2 * boost::math::cdf(boost::math::complement(boost::math::normal_distribution<double>(), z));
  return std::min(1.0, p);
}

std::vector<double> checked_copy(std::span<const double> values, const char* what) {
  if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }))
    throw std::invalid_argument(std::string(what) + ": a value is not a number");
  return {values.begin(), values.end()};
}

}  // namespace

Computed<RankTest> mann_whitney_u(std::span<const double> a, std::span<const double> b) {
  std::vector<double> first = checked_copy(a, "Mann-Whitney U");
  std::vector<double> second = checked_copy(b, "Mann-Whitney U");
  const std::size_t n1 = first.size(), n2 = second.size();
  if (n1 < minimum_cases_for_test || n2 < minimum_cases_for_test) return NotComputed::too_few_cases;
  const TwoGroupRanks ranks = rank_two_groups(std::move(first), std::move(second));
  const long double m = static_cast<long double>(n1), n = static_cast<long double>(n2);
  const long double u1 = ranks.first_rank_sum - m * (m + 1) / 2;
  const long double u2 = m * n - u1;
  RankTest t;
  t.statistic = static_cast<double>(u1);
  if (std::min(n1, n2) <= mann_whitney_exact_limit && !ranks.ties) {
    t.exact = true;
    t.p = mann_whitney_exact_p(static_cast<std::size_t>(std::min(u1, u2)), n1, n2);
    return t;
  }
  const long double total = m + n;
  const long double variance = m * n / 12 * ((total + 1) - ranks.tie_term / (total * (total - 1)));
  if (!(variance > 0)) return NotComputed::no_spread;
  // The larger U less its mean less 1/2: the continuity correction always
  // takes the statistic toward the mean.
  const long double z = (std::max(u1, u2) - m * n / 2 - 0.5L) / std::sqrt(variance);
  t.p = two_sided_normal_p(static_cast<double>(z));
  return t;
}

Computed<RankTest> wilcoxon_signed_rank(std::span<const double> before, std::span<const double> after) {
  if (before.size() != after.size()) throw std::invalid_argument("signed-rank test: before and after differ in length");
  std::vector<double> d(before.size());
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = after[i] - before[i];
  if (std::any_of(d.begin(), d.end(), [](double v) { return std::isnan(v); }))
    throw std::invalid_argument("signed-rank test: a value is not a number");
  if (d.size() < minimum_cases_for_test) return NotComputed::too_few_cases;
  const SignedRanks ranks = rank_signed(std::move(d));
  if (ranks.nonzero == 0) return NotComputed::no_differences;
  RankTest t;
  t.statistic = static_cast<double>(std::min(ranks.positive_sum, ranks.negative_sum));
  if (before.size() <= signed_rank_exact_limit && ranks.zeros == 0 && !ranks.ties) {
    t.exact = true;
    t.p = signed_rank_exact_p(static_cast<std::size_t>(ranks.positive_sum), ranks.nonzero);
    return t;
  }
  const long double n = static_cast<long double>(ranks.nonzero);
  const long double mean = n * (n + 1) / 4;
  const long double variance = (n * (n + 1) * (2 * n + 1) - ranks.tie_term / 2) / 24;
  t.p = two_sided_normal_p(static_cast<double>(std::fabs((static_cast<long double>(t.statistic) - mean)) /
                                               std::sqrt(variance)));
  return t;
}

}  // namespace voran::series

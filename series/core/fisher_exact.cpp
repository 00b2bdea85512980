#include "series/core/fisher_exact.h"

#include <algorithm>
#include <boost/math/distributions/hypergeometric.hpp>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace voran::series {

Computed<double> fisher_exact(ShareCount a, ShareCount b) {
  if (a.within > a.n || b.within > b.n) throw std::invalid_argument("Fisher's exact test: more cases within than in the group");
  if (a.n + b.n > static_cast<std::size_t>(INT_MAX)) throw std::invalid_argument("Fisher's exact test: more than 2^31 - 1 cases");
  if (a.n < minimum_cases_for_test || b.n < minimum_cases_for_test) return NotComputed::too_few_cases;
  const auto total = static_cast<unsigned>(a.n + b.n);
  const auto first = static_cast<unsigned>(a.n);
  const auto within = static_cast<unsigned>(a.within + b.within);
  // Given the margins, the first group's count within is hypergeometric.
  const boost::math::hypergeometric_distribution<double> dist(first, within, total);
  const unsigned lowest = within + first > total ? within + first - total : 0;
  const unsigned highest = std::min(first, within);
  if (lowest == highest) return 1.0;  // one table only: a margin is empty or full
  const unsigned seen = static_cast<unsigned>(a.within);
  const auto pmf = [&](unsigned x) { return boost::math::pdf(dist, x); };
  const auto mode = static_cast<unsigned>(std::floor((static_cast<double>(within) + 1) * (static_cast<double>(first) + 1) /
                                                     (static_cast<double>(total) + 2)));
  const double p_seen = pmf(seen);
  const double p_mode = pmf(mode);
  constexpr double slack = 1e-14;
  if (std::fabs(p_seen - p_mode) <= slack * std::max(p_seen, p_mode)) return 1.0;
  const double threshold = p_seen * (1 + slack);
  double p = 0;
  if (seen < mode) {
    p = boost::math::cdf(dist, seen);
    // On the far side the probabilities fall from the mode: the first table
    // at most as likely as the one seen, by bisection.
    unsigned lo = mode + 1, hi = highest + 1;  // answer in [lo, hi]; hi: none
    while (lo < hi) {
      const unsigned mid = lo + (hi - lo) / 2;
      if (pmf(mid) <= threshold) hi = mid; else lo = mid + 1;
    }
    if (lo <= highest) p += boost::math::cdf(boost::math::complement(dist, lo - 1));
  } else {
    p = boost::math::cdf(boost::math::complement(dist, seen - 1));
    // The last table below the mode at most as likely as the one seen.
    long long lo = static_cast<long long>(lowest) - 1, hi = static_cast<long long>(mode) - 1;  // lo: none
    while (lo < hi) {
      const long long mid = lo + (hi - lo + 1) / 2;
      if (pmf(static_cast<unsigned>(mid)) <= threshold) lo = mid; else hi = mid - 1;
    }
    if (lo >= static_cast<long long>(lowest)) p += boost::math::cdf(dist, static_cast<unsigned>(lo));
  }
  return std::min(1.0, p);
}

}  // namespace voran::series

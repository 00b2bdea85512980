#include "series/core/exact_rank_p.h"

#include <algorithm>
#include <boost/math/special_functions/binomial.hpp>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace voran::series {

double mann_whitney_exact_p(std::size_t u, std::size_t m, std::size_t n) {
  if (m > n) std::swap(m, n);
  if (u > m * n) throw std::invalid_argument("Mann-Whitney U beyond m * n");
  u = std::min(u, m * n - u);  // the lower tail; the distribution is symmetric
  // Coefficients of the Gaussian binomial [m + n choose m] up to q^u. Each
  // step divides by (1 - q^i) (a running sum) and multiplies by
  // (1 - q^(n+i)); the partial products stay the Gaussian binomials
  // [n + i choose i], whose coefficients are the counts. Past 2^53 the
  // counts are no longer exact, and the subtractions cost a few digits: at
  // 8 against a million values the p keeps 12 (extended precision would
  // keep 3 more at twice the memory).
  std::vector<double> c(u + 1, 0.0);
  c[0] = 1;
  for (std::size_t i = 1; i <= m; ++i) {
    for (std::size_t k = i; k <= u; ++k) c[k] += c[k - i];
    if (u >= n + i)
      for (std::size_t k = u; k >= n + i; --k) c[k] -= c[k - n - i];
  }
  long double lower = 0;
  for (double count : c) lower += count;
  const long double total = boost::math::binomial_coefficient<long double>(static_cast<unsigned>(m + n),
                                                                          static_cast<unsigned>(m));
  return static_cast<double>(std::min(1.0L, 2 * lower / total));
}

double signed_rank_exact_p(std::size_t positive_sum, std::size_t n) {
  if (n > 63) throw std::invalid_argument("exact signed-rank p for more than 63 differences");
  const std::size_t top = n * (n + 1) / 2;
  if (positive_sum > top) throw std::invalid_argument("signed-rank sum beyond n(n+1)/2");
  // count[s]: the sets of ranks 1..n that sum to s; at most 2^n, exact.
  std::vector<std::uint64_t> count(top + 1, 0);
  count[0] = 1;
  for (std::size_t rank = 1; rank <= n; ++rank)
    for (std::size_t s = rank * (rank + 1) / 2; s >= rank; --s) count[s] += count[s - rank];
  std::uint64_t at_most = 0, at_least = 0;
  for (std::size_t s = 0; s <= positive_sum; ++s) at_most += count[s];
  for (std::size_t s = positive_sum; s <= top; ++s) at_least += count[s];
  const long double patterns = std::ldexp(1.0L, static_cast<int>(n));
  const long double p = 2 * static_cast<long double>(std::min(at_most, at_least)) / patterns;
  return static_cast<double>(std::min(1.0L, p));
}

}  // namespace voran::series

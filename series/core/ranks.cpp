#include "series/core/ranks.h"

#include <algorithm>
#include <cmath>

namespace voran::series {

namespace {

// t equal values from rank position+1 on: their mid-rank and tie term.
long double mid_rank(std::size_t position, std::size_t t) {
  return static_cast<long double>(position) + static_cast<long double>(t + 1) / 2;
}

long double tie_term_of(std::size_t t) {
  const auto lt = static_cast<long double>(t);
  return lt * lt * lt - lt;
}

}  // namespace

TwoGroupRanks rank_two_groups(std::vector<double> first, std::vector<double> second) {
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  TwoGroupRanks r;
  std::size_t i = 0, j = 0, position = 0;
  // Merge the two sorted lists one value at a time: every run of equal
  // values, from both lists, is one tie.
  while (i < first.size() || j < second.size()) {
    const double v = j == second.size() || (i < first.size() && first[i] < second[j]) ? first[i] : second[j];
    std::size_t in_first = 0, in_second = 0;
    while (i < first.size() && first[i] == v) ++i, ++in_first;
    while (j < second.size() && second[j] == v) ++j, ++in_second;
    const std::size_t t = in_first + in_second;
    r.first_rank_sum += static_cast<long double>(in_first) * mid_rank(position, t);
    if (t > 1) {
      r.tie_term += tie_term_of(t);
      r.ties = true;
    }
    position += t;
  }
  return r;
}

SignedRanks rank_signed(std::vector<double> d) {
  SignedRanks r;
  const auto zero = std::partition(d.begin(), d.end(), [](double x) { return x != 0; });
  r.zeros = static_cast<std::size_t>(d.end() - zero);
  d.erase(zero, d.end());
  r.nonzero = d.size();
  std::sort(d.begin(), d.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
  std::size_t position = 0;
  while (position < d.size()) {
    const double size = std::fabs(d[position]);
    std::size_t end = position, positive = 0;
    while (end < d.size() && std::fabs(d[end]) == size) positive += d[end++] > 0 ? 1 : 0;
    const std::size_t t = end - position;
    const long double rank = mid_rank(position, t);
    r.positive_sum += static_cast<long double>(positive) * rank;
    r.negative_sum += static_cast<long double>(t - positive) * rank;
    if (t > 1) {
      r.tie_term += tie_term_of(t);
      r.ties = true;
    }
    position = end;
  }
  return r;
}

}  // namespace voran::series

#include "series/core/ranks.h"

#include <algorithm>

namespace voran::series {

namespace {

// t equal values from rank position + 1 on: their mid-rank, and their
// share of the tie term.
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
  // Ranking the sizes of the positive differences together with those of
  // the negative ones is ranking two groups: the positive rank sum is the
  // first group's.
  SignedRanks r;
  std::vector<double> negative;
  const auto zero = std::partition(d.begin(), d.end(), [](double x) { return x != 0; });
  r.zeros = static_cast<std::size_t>(d.end() - zero);
  d.erase(zero, d.end());
  r.nonzero = d.size();
  const auto split = std::partition(d.begin(), d.end(), [](double x) { return x > 0; });
  negative.reserve(static_cast<std::size_t>(d.end() - split));
  for (auto it = split; it != d.end(); ++it) negative.push_back(-*it);
  d.erase(split, d.end());
  const TwoGroupRanks ranks = rank_two_groups(std::move(d), std::move(negative));
  const auto n = static_cast<long double>(r.nonzero);
  r.positive_sum = ranks.first_rank_sum;
  r.negative_sum = n * (n + 1) / 2 - ranks.first_rank_sum;
  r.tie_term = ranks.tie_term;
  r.ties = ranks.ties;
  return r;
}

}  // namespace voran::series

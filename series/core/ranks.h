// ranks: the mid-ranks the rank tests need, summed without keeping a rank
// per value. Both sort their values (O(n log n) time, one copy of the
// values: 8 bytes each) and walk them once; tied values share the mean of
// the ranks they span.
//
// Needs: nothing but the C++ library.
#pragma once

#include <cstddef>
#include <vector>

namespace voran::series {

// Of two groups ranked together: the first group's rank sum and the tie
// term sum(t^3 - t) over the groups of t equal values. Sums are kept in
// extended precision: with a million values t^3 runs past 2^53.
struct TwoGroupRanks {
  long double first_rank_sum = 0;
  long double tie_term = 0;
  bool ties = false;
};
TwoGroupRanks rank_two_groups(std::vector<double> first, std::vector<double> second);

// Of differences ranked by size, zeros left out: the rank sums of the
// positive and of the negative ones, the tie term of the ranks, and counts.
// The sizes of the positive and of the negative differences are ranked as
// two groups.
struct SignedRanks {
  long double positive_sum = 0;
  long double negative_sum = 0;
  long double tie_term = 0;
  std::size_t nonzero = 0;
  std::size_t zeros = 0;
  bool ties = false;  // among the nonzero sizes
};
SignedRanks rank_signed(std::vector<double> differences);

}  // namespace voran::series

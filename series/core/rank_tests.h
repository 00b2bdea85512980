// rank_tests: tests on ranks, which need every value: the Mann–Whitney U
// of two independent groups and the Wilcoxon signed-rank test of before
// against after. Both sort a copy of the values: O(n log n) time and 8 bytes
// a value; a million rows in two groups sort in well under a second.
//
// Not computed: fewer than 3 cases in a group (3 pairs); all values equal
// (U); every pair unchanged (signed rank). Values must be numbers (not NaN:
// std::invalid_argument).
//
// Needs: statistic_values, ranks, exact_rank_p; Boost.Math (normal).
#pragma once

#include <span>

#include "series/core/statistic_values.h"

namespace voran::series {

// The statistic is U of the first group (the number of pairs in which its
// value is the larger, ties counting a half). The p is exact when the
// smaller group has at most 8 values and no value is tied; otherwise normal
// with the tie correction of the variance and a continuity correction of
// 1/2.
Computed<RankTest> mann_whitney_u(std::span<const double> a, std::span<const double> b);

// Zero differences (after - before) are dropped; the statistic is the
// smaller of the positive and the negative rank sums. The p is exact when
// there are at most 50 pairs, no zero and no tied size; otherwise normal
// with the tie correction of the variance and no continuity correction.
// The spans are paired by position (std::invalid_argument when their lengths
// differ).
Computed<RankTest> wilcoxon_signed_rank(std::span<const double> before, std::span<const double> after);

// Where the exact distributions are used.
inline constexpr std::size_t mann_whitney_exact_limit = 8;
inline constexpr std::size_t signed_rank_exact_limit = 50;

}  // namespace voran::series

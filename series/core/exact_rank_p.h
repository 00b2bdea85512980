// exact_rank_p: two-sided p-values of the rank tests from the exact null
// distribution of their statistics, for values without ties.
//
// Needs: Boost.Math (binomial coefficient).
#pragma once

#include <cstddef>

namespace voran::series {

// Mann–Whitney U of groups of m and n values: P(U <= u) + P(U >= mn - u),
// capped at 1, for u = the smaller of the two groups' U. The counts come
// from the generating function of U, prod (1 - q^(n+i)) / (1 - q^i) over
// i = 1..min(m, n), taken to degree u only: O(min(m, n) * u) time and
// 8 (u + 1) bytes, u at most mn/2; keep the smaller group small (the U test
// uses it for a group of at most 8: 32 MB and about a second against a
// million values).
double mann_whitney_exact_p(std::size_t u, std::size_t m, std::size_t n);

// Wilcoxon signed-rank of n nonzero differences (n <= 63): twice the
// smaller tail of the positive rank sum's distribution, capped at 1. The
// 2^n sign patterns are counted by subset sums of 1..n, exactly.
double signed_rank_exact_p(std::size_t positive_sum, std::size_t n);

}  // namespace voran::series

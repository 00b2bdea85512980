// fisher_exact: Fisher's exact test of two shares (cases within a limit in
// two groups), on the 2 × 2 table of within / not within by group. The
// two-sided p sums the probabilities of every table with the same margins
// that is no more likely than the one seen (a relative slack of 1e-14
// keeps equally likely tables together despite rounding).
//
// Not computed: fewer than 3 cases in a group. Counts up to 2^31 - 1
// (std::invalid_argument beyond, or when within > n).
//
// Needs: statistic_values; Boost.Math (hypergeometric).
#pragma once

#include "series/core/statistic_values.h"

namespace voran::series {

// The two-sided p.
Computed<double> fisher_exact(ShareCount a, ShareCount b);

}  // namespace voran::series

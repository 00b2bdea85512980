// multiple_testing: Holm's step-down correction of a family of p-values
// (every pair of groups compared on one quantity by one test). Holm keeps
// the chance of any false finding in the family at most alpha, like
// Bonferroni, and rejects at least as much.
//
// Needs: nothing but the C++ library.
#pragma once

#include <span>
#include <vector>

namespace voran::series {

// The adjusted p of each raw p, in the same order: sorted ascending, the
// i-th (from 0) of m becomes max over j <= i of min(1, (m - j) p_(j)). Ties
// keep their order. Pass only the tests that were computed: a test not
// computed is no member of the family. Each p must be in [0, 1]
// (std::invalid_argument otherwise).
std::vector<double> holm_adjust(std::span<const double> p);

}  // namespace voran::series

// t_tests: tests of means of a plain value (a magnitude, an index). Welch's
// t for two independent groups (variances not assumed equal), and the
// paired t for before against after. Each takes running moments or values.
//
// Not computed: fewer than 3 cases in a group (3 pairs); no spread (both
// groups' values all equal, or every difference the same).
//
// Needs: statistic_values, summary (RunningMoments); Boost.Math (t).
#pragma once

#include <span>

#include "series/core/statistic_values.h"
#include "series/core/summary.h"

namespace voran::series {

// t = (mean a - mean b) / sqrt(va/na + vb/nb) on the Welch–Satterthwaite
// degrees of freedom.
Computed<TTest> welch_t_test(const RunningMoments& a, const RunningMoments& b);
Computed<TTest> welch_t_test(std::span<const double> a, std::span<const double> b);

// t = mean d / (sd d / sqrt n) on n - 1 degrees of freedom, d = after -
// before. The moments are those of the differences; the spans are paired by
// position (std::invalid_argument when their lengths differ).
Computed<TTest> paired_t_test(const RunningMoments& differences);
Computed<TTest> paired_t_test(std::span<const double> before, std::span<const double> after);

}  // namespace voran::series

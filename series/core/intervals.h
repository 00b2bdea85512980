// intervals: 95 % confidence intervals of a mean (Student's t), of a share
// (Wilson's score interval) and of the difference of two shares
// (Newcombe's hybrid score interval, from the two Wilson intervals). Shares
// are fractions (0 to 1), not percents.
//
// Not computed: a mean of fewer than 2 values; a share of an empty group.
//
// Needs: statistic_values, summary (RunningMoments); Boost.Math (t, normal).
#pragma once

#include <span>

#include "series/core/statistic_values.h"
#include "series/core/summary.h"

namespace voran::series {

// mean ± t(0.975, n - 1) sd / sqrt(n).
Computed<Interval> mean_interval(const RunningMoments& values);
Computed<Interval> mean_interval(std::span<const double> values);

// Wilson: (p + z²/2n ± z sqrt(p(1 - p)/n + z²/4n²)) / (1 + z²/n), z the
// normal's 0.975 quantile. Never outside [0, 1].
Computed<Interval> wilson_interval(ShareCount share);

// The share of a less the share of b, and Newcombe's interval:
// d - sqrt((pa - la)² + (ub - pb)²) to d + sqrt((ua - pa)² + (pb - lb)²),
// with (l, u) each share's Wilson interval.
struct ShareDifference {
  double difference = 0;
  Interval interval;
};
Computed<ShareDifference> share_difference(ShareCount a, ShareCount b);

}  // namespace voran::series

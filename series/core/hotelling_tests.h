// hotelling_tests: Hotelling's T² on double-angle vectors, the test of
// centroids that treats an astigmatism as a vector (magnitude and meridian
// together). Two independent groups (pooled covariance), or one group's
// before and after (the differences). Each takes the running moments a
// summary keeps, or the points themselves.
//
// Not computed: fewer than 3 cases in a group (3 pairs), or a singular
// covariance (the vectors, or differences, lie on one line or one point).
//
// Needs: statistic_values, summary (Vec2, VectorMoments); Boost.Math (F).
#pragma once

#include <span>

#include "series/core/statistic_values.h"
#include "series/core/summary.h"

namespace voran::series {

// T² = n1 n2 / (n1 + n2) d' S⁻¹ d, d the difference of the centroids and S
// the pooled covariance; F = (n1 + n2 - 3) / (2 (n1 + n2 - 2)) T² on 2 and
// n1 + n2 - 3 degrees of freedom.
Computed<HotellingTest> hotelling_two_sample(const VectorMoments& a, const VectorMoments& b);
Computed<HotellingTest> hotelling_two_sample(std::span<const Vec2> a, std::span<const Vec2> b);

// One-sample T² of the differences after - before: T² = n d̄' S_d⁻¹ d̄,
// F = (n - 2) / (2 (n - 1)) T² on 2 and n - 2 degrees of freedom. The
// moments are those of the differences; the spans are paired by position
// (std::invalid_argument when their lengths differ).
Computed<HotellingTest> paired_hotelling(const VectorMoments& differences);
Computed<HotellingTest> paired_hotelling(std::span<const Vec2> before, std::span<const Vec2> after);

// The covariance a test inverts counts as singular when its smaller
// eigenvalue is at most this fraction of the larger one.
inline constexpr double singular_ratio = 1e-12;

}  // namespace voran::series

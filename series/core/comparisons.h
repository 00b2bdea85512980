// comparisons: the tests of --compare, worked out from what a collector kept
// of each group of the compared column. Between every pair of groups, for
// each vector quantity: Hotelling's T² on the centroids, Welch's t and the
// Mann–Whitney U on the magnitudes, Fisher's exact test on the shares within
// 0.50 and 1.00 D (with the difference of the shares and its interval).
// With more than two groups each family (one quantity, one test) is
// corrected by Holm. Before against after, within each group and all cases:
// paired Hotelling's T² of pre-op against post-op, the paired t and the
// Wilcoxon signed-rank test of their magnitudes. Each group's 95 %
// intervals: mean magnitude, shares, centroid magnitude and meridian.
//
// Needs: statistic_values, the tests (hotelling_tests, t_tests, rank_tests,
// fisher_exact, intervals, centroid_interval, multiple_testing), summary.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "series/core/centroid_interval.h"
#include "series/core/intervals.h"
#include "series/core/statistic_values.h"
#include "series/core/summary.h"

namespace voran::series {

// The vector quantities compared, in the order reported.
enum class ComparedQuantity { pre, post, sia, wound_sia };
inline constexpr std::array<ComparedQuantity, 4> compared_quantities{
    ComparedQuantity::pre, ComparedQuantity::post, ComparedQuantity::sia, ComparedQuantity::wound_sia};
// "pre_op" (as the JSON's summaries name it) and "Pre-op astigmatism".
const char* quantity_key(ComparedQuantity q);
const char* quantity_label(ComparedQuantity q);

// The shares whose groups are compared by Fisher's exact test.
inline constexpr std::array<double, 2> compared_limits{0.5, 1.0};

// What a group (or all cases) brings: each quantity's moments and
// magnitudes, in row order, and the pre-op and post-op vectors of each case
// for the paired tests.
struct ComparedGroup {
  std::string value;  // the group's cell text; empty for all cases
  std::array<VectorMoments, 4> moments;            // by ComparedQuantity
  std::array<std::vector<double>, 4> magnitudes;   // by ComparedQuantity
  VectorMoments pre_post_change;                   // post - pre, as vectors
};

// The tests reported.
enum class TestKind {
  hotelling, welch_t, mann_whitney_u, fisher_exact,
  paired_hotelling, paired_t, wilcoxon_signed_rank,
};
const char* test_key(TestKind t);    // "hotelling_t2"
const char* test_label(TestKind t);  // "Hotelling's T²"

// One test's row: a pair of groups (or one group's before and after) on one
// quantity. A test that could not be carried out holds the reason.
struct TestRow {
  std::string quantity;  // a quantity_key, "pre_to_post", or "within_0.50" style
  TestKind test = TestKind::hotelling;
  std::optional<double> limit;  // the share's limit, Fisher's test only
  std::string group_a, group_b; // paired tests: the group, and group_b empty
  bool all_cases = false;       // paired tests of all cases
  std::size_t n_a = 0, n_b = 0;
  std::optional<NotComputed> not_computed;
  double statistic = 0;             // T², t, U, W; Fisher: the difference of shares
  std::optional<double> f;          // Hotelling's F
  std::optional<double> df1, df2;   // df1 alone for t
  double p = 0;
  std::optional<double> adjusted_p;  // Holm, with more than one pair
  std::optional<bool> exact;         // rank tests
  std::optional<Computed<ShareDifference>> share_difference;
  bool test_is_paired() const {
    return test == TestKind::paired_hotelling || test == TestKind::paired_t || test == TestKind::wilcoxon_signed_rank;
  }
};

// A group's intervals for one quantity.
struct QuantityIntervals {
  ComparedQuantity quantity = ComparedQuantity::pre;
  std::size_t n = 0;
  double mean_absolute = 0;
  Computed<Interval> mean_absolute_interval = NotComputed::too_few_cases;
  std::array<double, 2> share{};  // fractions within compared_limits
  std::array<Computed<Interval>, 2> share_interval{NotComputed::too_few_cases, NotComputed::too_few_cases};
  Computed<CentroidInterval> centroid = NotComputed::too_few_cases;
};

struct GroupIntervals {
  std::string value;
  bool all_cases = false;
  std::vector<QuantityIntervals> quantities;
};

struct Comparisons {
  std::string column;               // the compared column as the user named it
  std::vector<TestRow> between;     // by quantity, pair, then test
  std::vector<TestRow> before_after;  // all cases, then each group
  std::vector<GroupIntervals> intervals;  // all cases, then each group
};

// The groups in their report order (by value); `all` is every case.
Comparisons compare(const std::string& column, const ComparedGroup& all, const std::vector<ComparedGroup>& groups);

}  // namespace voran::series

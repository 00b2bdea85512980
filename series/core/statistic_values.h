// statistic_values: what the comparison tests and intervals take and give.
// A figure that cannot be worked out (too few cases, no spread, points on
// one line) is a Computed holding the reason instead of a number, so that a
// report shows "not computed" and why, never a made-up p.
//
// Needs: nothing but the C++ library.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

namespace voran::series {

// The 95 % of every interval here.
inline constexpr double confidence_level = 0.95;

// The fewest cases in a group (or pairs in a paired series) for a test.
inline constexpr std::size_t minimum_cases_for_test = 3;

// Why a figure was not computed.
enum class NotComputed {
  too_few_cases,          // fewer than the figure needs (3 for a test)
  no_spread,              // all values equal: the statistic would be 0/0
  no_differences,         // every pair unchanged: nothing to rank
  singular_covariance,    // the double-angle points lie on one line or one point
  ellipse_holds_origin,   // the confidence ellipse reaches zero: any meridian
};

// A stable name for files ("too_few_cases") and a phrase for readers.
std::string_view reason_key(NotComputed why);
std::string_view reason_text(NotComputed why);

// A figure, or the reason it has none.
template <class T>
class Computed {
 public:
  // Implicit both ways, so that a test returns its figure or its reason.
  Computed(T value) : state_(std::move(value)) {}
  Computed(NotComputed why) : state_(why) {}
  bool computed() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return computed(); }
  // Throws std::bad_variant_access when not computed.
  const T& value() const { return std::get<T>(state_); }
  const T* operator->() const { return &value(); }
  // Throws std::bad_variant_access when computed.
  NotComputed reason() const { return std::get<NotComputed>(state_); }

 private:
  std::variant<T, NotComputed> state_;
};

// Cases of a group within a limit (a share's numerator) and the group's n.
struct ShareCount {
  std::size_t within = 0;
  std::size_t n = 0;
};

// A closed interval.
struct Interval {
  double lower = 0;
  double upper = 0;
};

// Hotelling's T² on double-angle vectors (two components), with its F.
struct HotellingTest {
  double t2 = 0;
  double f = 0;
  double df1 = 0;
  double df2 = 0;
  double p = 0;
};

// A t-test: the mean difference it tests (first group or after, less the
// other), t, its degrees of freedom and the two-sided p.
struct TTest {
  double mean_difference = 0;
  double t = 0;
  double df = 0;
  double p = 0;
};

// A rank test's statistic and two-sided p; exact when the p comes from the
// statistic's exact distribution, else from the normal approximation.
struct RankTest {
  double statistic = 0;
  double p = 0;
  bool exact = false;
};

}  // namespace voran::series

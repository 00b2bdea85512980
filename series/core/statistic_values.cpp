#include "series/core/statistic_values.h"

namespace voran::series {

std::string_view reason_key(NotComputed why) {
  switch (why) {
    case NotComputed::too_few_cases: return "too_few_cases";
    case NotComputed::no_spread: return "no_spread";
    case NotComputed::no_differences: return "no_differences";
    case NotComputed::singular_covariance: return "singular_covariance";
    case NotComputed::ellipse_holds_origin: return "ellipse_holds_origin";
  }
  return "unknown";
}

std::string_view reason_text(NotComputed why) {
  switch (why) {
    case NotComputed::too_few_cases: return "too few cases";
    case NotComputed::no_spread: return "all values are equal";
    case NotComputed::no_differences: return "every pair is unchanged";
    case NotComputed::singular_covariance: return "singular covariance: the vectors lie on one line";
    case NotComputed::ellipse_holds_origin: return "the confidence ellipse holds zero: any meridian";
  }
  return "unknown";
}

}  // namespace voran::series

// comparison_text: the "Comparisons" section of the readable report: each
// test on a line with its statistic, degrees of freedom, p (and Holm's
// adjusted p), p < 0.05 marked; then each group's 95 % intervals.
//
// Needs: comparisons, number_text, series_run (shown_value).
#pragma once

#include <string>

#include "series/core/comparisons.h"

namespace voran::series {

// A p as reports show it: "0.0123", "< 0.0001".
std::string p_text(double p);
// The same after "p ": "= 0.0123", "< 0.0001".
std::string p_relation(double p);

std::string comparison_text(const Comparisons& c);

}  // namespace voran::series

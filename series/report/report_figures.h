// report_figures: a figure as the report's tables print it, rounded as the
// readable summary rounds it (number_text's rounded, two decimals): a
// centroid as "0.37 D @ 91°" with "± 0.21 D" (the SD about it) under it.
//
// Needs: summary (VectorSummary), number_text, the plot library's labels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "series/core/summary.h"

namespace voran::report {

// "± 0.21" and the unit; "± –" where there is no SD.
std::string plus_minus(const std::optional<double>& sd, const char* unit = "");

// A table cell of two lines: the centroid and its SD.
std::vector<std::string> centroid_cell(const series::VectorSummary& s);

}  // namespace voran::report

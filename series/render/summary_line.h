// summary_line: the lines of figures that the readable summary and its
// outcome section share: a quantity's centroid, magnitude @ meridian ± the
// SD about it, beside its mean absolute value; and a figure in dioptres.
//
// Needs: summary, number_text.
#pragma once

#include <optional>
#include <string>

#include "series/core/summary.h"

namespace voran::series {

// "  LABEL   0.42 D @  95° ± 0.31 D    mean absolute 0.45 ± 0.20 D\n": the
// label in 24 columns, the magnitude in 5, the meridian in 3.
std::string summary_line(const char* label, const VectorSummary& s);

// "0.42 D" to the hundredth; "- D" where the figure is undefined.
std::string dioptres_text(const std::optional<double>& value);

}  // namespace voran::series

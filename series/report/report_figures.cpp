// report_figures: the report's rounding of figures.
#include "series/report/report_figures.h"

#include <cstdio>

#include "series/plot/labels.h"

namespace voran::report {

std::string two_places(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string plus_minus(const std::optional<double>& sd, const char* unit) {
  return sd ? "\u00B1 " + two_places(*sd) + unit : std::string("\u00B1 \u2013");
}

std::vector<std::string> centroid_cell(const series::VectorSummary& s) {
  return {plot::centroid_label(s.centroid_magnitude, s.centroid_meridian), plus_minus(s.sd_combined, " D")};
}

}  // namespace voran::report

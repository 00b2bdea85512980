// report_figures: the report's rounding of figures.
#include "series/report/report_figures.h"

#include "series/core/number_text.h"
#include "series/plot/labels.h"

namespace voran::report {

std::string plus_minus(const std::optional<double>& sd, const char* unit) {
  return sd ? "\u00B1 " + series::rounded(*sd, 2) + unit : std::string("\u00B1 \u2013");
}

std::vector<std::string> centroid_cell(const series::VectorSummary& s) {
  return {plot::centroid_label(s.centroid_magnitude, s.centroid_meridian), plus_minus(s.sd_combined, " D")};
}

}  // namespace voran::report

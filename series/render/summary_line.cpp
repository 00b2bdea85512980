#include "series/render/summary_line.h"

#include "series/core/number_text.h"

namespace voran::series {

std::string dioptres_text(const std::optional<double>& value) { return value ? rounded(*value, 2) + " D" : "- D"; }

std::string summary_line(const char* label, const VectorSummary& s) {
  std::string line = "  ";
  line += label;
  const std::size_t width = std::string(label).size();
  line.append(width < 24 ? 24 - width : 1, ' ');
  line += padded(rounded(s.centroid_magnitude, 2), 5) + " D @ ";
  line += padded(rounded(shown_meridian(s.centroid_meridian), 0), 3);
  line += "\xC2\xB0 \xC2\xB1 " + dioptres_text(s.sd_combined);
  line += "    mean absolute " + rounded(s.mean_absolute, 2) + " \xC2\xB1 " + dioptres_text(s.sd_absolute);
  return line + "\n";
}

}  // namespace voran::series

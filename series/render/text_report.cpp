#include "series/render/text_report.h"

#include "series/core/number_text.h"
#include "series/render/comparison_text.h"
#include "series/render/outcome_text.h"

namespace voran::series {

namespace {

std::string dioptres(const std::optional<double>& value) { return value ? rounded(*value, 2) + " D" : "- D"; }

std::string block(const std::string& title, const Summary& s, const OutcomeSummary* outcome) {
  std::string out = title + " (n = " + std::to_string(s.n) + ")\n";
  out += summary_line("Centroid SIA", s.sia);
  out += summary_line("Wound-referenced SIA", s.wound_sia);
  out += summary_line("Pre-op astigmatism", s.pre);
  out += summary_line("Post-op astigmatism", s.post);
  out += "  WTW mean " + dioptres(s.wtw.mean) + ", SD " + dioptres(s.wtw.sd);
  out += "    ATW mean " + dioptres(s.atw.mean) + ", SD " + dioptres(s.atw.sd) + "\n";
  if (outcome) out += outcome_text(*outcome);
  return out;
}

}  // namespace

// "0.42 D @ 95° ± 0.31 D" with the mean absolute value beside it.
std::string summary_line(const char* label, const VectorSummary& s) {
  std::string line = "  ";
  line += label;
  const std::size_t width = std::string(label).size();
  line.append(width < 24 ? 24 - width : 1, ' ');
  line += padded(rounded(s.centroid_magnitude, 2), 5) + " D @ ";
  line += padded(rounded(shown_meridian(s.centroid_meridian), 0), 3);
  line += "\xC2\xB0 \xC2\xB1 " + dioptres(s.sd_combined);
  line += "    mean absolute " + rounded(s.mean_absolute, 2) + " \xC2\xB1 " + dioptres(s.sd_absolute);
  return line + "\n";
}

std::string text_report(const SeriesResult& r) {
  std::string out = std::to_string(r.read) + " rows read, " + std::to_string(r.used) + " used, " +
                    std::to_string(r.rejected) + " rejected\n";
  out += "Centroid: magnitude @ meridian \xC2\xB1 SD about the centroid (double-angle)\n\n";
  out += block("All cases", r.all, r.outcome ? &r.all_outcome : nullptr);
  for (const GroupSummary& g : r.groups)
    out += "\n" + block(g.column + " = " + shown_value(g.value), g.summary, r.outcome ? &g.outcome : nullptr);
  if (r.comparisons) out += comparison_text(*r.comparisons);
  return out;
}

}  // namespace voran::series

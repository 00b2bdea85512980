#include "series/render/text_report.h"

#include "series/core/number_text.h"
#include "series/render/comparison_text.h"
#include "series/render/outcome_text.h"
#include "series/render/summary_line.h"

namespace voran::series {

namespace {

std::string block(const std::string& title, const Summary& s, const OutcomeSummary* outcome) {
  std::string out = title + " (n = " + std::to_string(s.n) + ")\n";
  out += summary_line("Centroid SIA", s.sia);
  out += summary_line("Wound-referenced SIA", s.wound_sia);
  out += summary_line("Pre-op astigmatism", s.pre);
  out += summary_line("Post-op astigmatism", s.post);
  out += "  WTW mean " + dioptres_text(s.wtw.mean) + ", SD " + dioptres_text(s.wtw.sd);
  out += "    ATW mean " + dioptres_text(s.atw.mean) + ", SD " + dioptres_text(s.atw.sd) + "\n";
  if (outcome) out += outcome_text(*outcome);
  return out;
}

}  // namespace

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

#include "series/report/summary_table.h"

#include "series/core/number_text.h"
#include "series/plot/labels.h"
#include "series/report/report_blocks.h"
#include "series/report/report_figures.h"

namespace voran::report {

namespace {

constexpr const char* no_pictures_mark = " *";

TableRow row(const std::string& name, const series::Summary& s) {
  TableRow cells = {{name},
                    {plot::count_text(s.n)},
                    centroid_cell(s.sia),
                    {series::rounded(s.sia.mean_absolute, 2), plus_minus(s.sia.sd_absolute)},
                    centroid_cell(s.wound_sia),
                    centroid_cell(s.pre),
                    centroid_cell(s.post),
                    {series::rounded(s.wtw.mean, 2), plus_minus(s.wtw.sd)},
                    {series::rounded(s.atw.mean, 2), plus_minus(s.atw.sd)}};
  for (std::size_t i = 0; i < 4; ++i) cells.push_back({plot::percent_label(s.sia.cumulative_percent[i])});
  return cells;
}

}  // namespace

Table summary_table(const series::SeriesResult& result, const std::vector<bool>& pictured) {
  Table table;
  table.size = 7.5;
  table.columns = {{{"Cases"}, Align::left, true},
                   {{"n"}, Align::right},
                   {{"Centroid SIA", "\u00B1 SD"}, Align::right},
                   {{"Mean abs.", "SIA (D)"}, Align::right},
                   {{"Wound-ref.", "SIA centroid"}, Align::right},
                   {{"Pre-op", "centroid"}, Align::right},
                   {{"Post-op", "centroid"}, Align::right},
                   {{"WTW (D)", "mean"}, Align::right},
                   {{"ATW (D)", "mean"}, Align::right},
                   {{"SIA %", "\u2264 0.25"}, Align::right},
                   {{"SIA %", "\u2264 0.50"}, Align::right},
                   {{"SIA %", "\u2264 0.75"}, Align::right},
                   {{"SIA %", "\u2264 1.00"}, Align::right}};
  table.rows.push_back(row("All cases", result.all));
  for (std::size_t i = 0; i < result.groups.size(); ++i) {
    const series::GroupSummary& g = result.groups[i];
    const bool marked = i < pictured.size() && !pictured[i];
    table.rows.push_back(row(g.column + " = " + series::shown_value(g.value) + (marked ? no_pictures_mark : ""), g.summary));
  }
  return table;
}

void add_summary(ReportLayout& layout, const series::SeriesResult& result, const ReportFacts& facts) {
  add_heading(layout, "Summary");
  add_table(layout, summary_table(result, facts.pictured));
  const plot::TextStyle note{7.5, false, note_colour};
  add_paragraph(layout,
                "Centroid: the mean of the cases' double-angle vectors, as magnitude @ meridian, \u00B1 the SD of "
                "the cases about it. Mean abs.: the mean \u00B1 SD of the magnitudes. Wound-ref.: the SIA turned so "
                "that the wound meridian lies at 0\u00B0. WTW, ATW: the change with and against the wound. SIA %: "
                "the percent of cases whose SIA is at most so many dioptres.",
                note);
  bool any_left_out = false;
  for (std::size_t i = 0; i < facts.pictured.size(); ++i) any_left_out = any_left_out || !facts.pictured[i];
  if (any_left_out)
    add_paragraph(layout,
                  "* No pictures: at most " + std::to_string(facts.plot_groups) +
                      " groups of each grouping are pictured, those with the most cases (--plot-groups).",
                  note);
}

}  // namespace voran::report

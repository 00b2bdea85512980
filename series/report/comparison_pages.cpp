#include "series/report/comparison_pages.h"

#include "series/core/number_text.h"
#include "series/render/comparison_text.h"
#include "series/report/report_blocks.h"

namespace voran::report {

namespace {

constexpr double marked_p = 0.05;

std::string side(const std::string& value, std::size_t n) {
  return series::shown_value(value) + " (" + std::to_string(n) + ")";
}

}  // namespace

Table comparison_table(const std::vector<series::TestRow>& rows, bool paired) {
  Table table;
  table.columns = {{{"Test"}, Align::left, true},
                   {{paired ? "Cases (n)" : "Groups (n)"}, Align::left, false, Cut::end},
                   {{"Statistic"}, Align::right},
                   {{"df"}, Align::right},
                   {{"p"}, Align::right},
                   {{"Holm p"}, Align::right},
                   {{""}, Align::left}};
  for (const series::TestRow& t : rows) {
    std::string test = series::test_label(t.test);
    if (t.limit) test += " " + series::rounded(*t.limit, 2) + " D";
    const std::string groups = t.all_cases ? "all cases (" + std::to_string(t.n_a) + ")"
                               : paired    ? side(t.group_a, t.n_a)
                                           : side(t.group_a, t.n_a) + " vs " + side(t.group_b, t.n_b);
    if (t.not_computed) {
      table.rows.push_back({{test}, {groups}, {"not computed"}, {std::string(series::reason_text(*t.not_computed))}, {}, {}, {}});
      continue;
    }
    std::string statistic;
    if (t.test == series::TestKind::fisher_exact) {
      if (t.share_difference && *t.share_difference)
        statistic = "\xCE\x94 " + series::rounded_signed((*t.share_difference)->difference, 3);
    } else {
      statistic = series::rounded(t.statistic, 3);
      if (t.f) statistic += " (F " + series::rounded(*t.f, 3) + ")";
    }
    const std::string df = t.df1 ? series::significant(*t.df1) + (t.df2 ? ", " + series::significant(*t.df2) : "") : "";
    const bool marked = t.adjusted_p.value_or(t.p) < marked_p;
    table.rows.push_back({{test}, {groups}, {statistic}, {df}, {series::p_text(t.p)},
                          {t.adjusted_p ? series::p_text(*t.adjusted_p) : ""}, {marked ? "*" : ""}});
  }
  return table;
}

void add_comparison_pages(ReportLayout& layout, const series::SeriesResult& result) {
  if (!result.comparisons) return;
  const series::Comparisons& c = *result.comparisons;
  layout.new_page("comparisons");
  add_heading(layout, "Comparisons of the groups of " + c.column);
  add_paragraph(layout,
                "Two-sided p; * marks p < 0.05 (by Holm's adjusted p with more than two groups). Statistic: "
                "Hotelling's T\xC2\xB2 (with its F), Welch's t, U, the difference of the shares, paired T\xC2\xB2, t "
                "or the signed-rank statistic.",
                plot::TextStyle{7.5, false, note_colour});
  for (series::ComparedQuantity q : series::compared_quantities) {
    std::vector<series::TestRow> rows;
    for (const series::TestRow& t : c.between)
      if (t.quantity == series::quantity_key(q)) rows.push_back(t);
    if (rows.empty()) continue;
    add_heading(layout, series::quantity_label(q), 10);
    add_table(layout, comparison_table(rows, false));
  }
  add_heading(layout, "Pre-op against post-op astigmatism", 10);
  add_table(layout, comparison_table(c.before_after, true));
}

}  // namespace voran::report

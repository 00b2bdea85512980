// outcome_pages: the outcome's tables and pictures in the report.
#include "series/report/outcome_pages.h"

#include <functional>
#include <string>

#include "series/core/number_text.h"
#include "series/render/outcome_text.h"
#include "series/plot/outcome_figures.h"
#include "series/plot/series_pictures.h"
#include "series/plot/angle_histogram.h"
#include "series/plot/correction_scatter.h"
#include "series/plot/cumulative_chart.h"
#include "series/plot/double_angle_plot.h"
#include "series/plot/labels.h"
#include "series/report/picture_pages.h"
#include "series/report/report_blocks.h"
#include "series/report/report_figures.h"

namespace voran::report {

namespace {

struct Basis {
  const char* name;
  plot::Basis which;
  const series::BasisSummary series::OutcomeSummary::* summary;
};
constexpr Basis bases[] = {{"Corneal", plot::Basis::corneal, &series::OutcomeSummary::corneal},
                           {"Refractive", plot::Basis::refractive, &series::OutcomeSummary::refractive}};

bool has_outcome(const series::OutcomeSummary& s) {
  return s.corneal.n + s.refractive.n + s.pre_refractive.n + s.post_refractive.n + s.prediction_error.n != 0;
}

void add_vector_row(Table& table, const std::string& name, const series::VectorSummary& v) {
  if (v.n == 0) return;
  TableRow cells = {{name}, {plot::count_text(v.n)}, centroid_cell(v),
                    {series::rounded(v.mean_absolute, 2), plus_minus(v.sd_absolute)}};
  for (std::size_t i = 0; i < 4; ++i) cells.push_back({plot::percent_label(v.cumulative_percent[i])});
  table.rows.push_back(std::move(cells));
}

// A picture of `width` x `height` pixels in a half of the text area, after
// what is above it on the page.
void place_picture(ReportLayout& layout, double width, double height, std::function<void(cairo_t*)> draw) {
  const PageFrame frame = layout.frame();
  layout.place(frame.text_height() / 2, [=, draw = std::move(draw)](cairo_t* cr, double top) {
    draw_placed(cr, picture_placement_at(frame, top, width, height), width, height, draw);
  });
}

void add_pictures(ReportLayout& layout, const series::OutcomeSummary& outcome, const std::string& title) {
  const series::OutcomeSummary* s = &outcome;
  const std::pair<plot::Quantity, const series::VectorSummary*> plots[] = {
      {plot::Quantity::refractive_preop, &s->pre_refractive},
      {plot::Quantity::refractive_postop, &s->post_refractive},
      {plot::Quantity::prediction_error, &s->prediction_error}};
  // Each figure is made again when its page is drawn: the points it refers
  // to live only that long.
  for (const auto& entry : plots) {
    // Named copies: a lambda may not capture the names of a structured binding.
    const plot::Quantity quantity = entry.first;
    const series::VectorSummary* summary = entry.second;
    if (summary->n == 0) continue;
    std::vector<plot::Point> points;
    const plot::PolarLayout at = plot::double_angle_layout(series::double_angle_figures(*summary, quantity, title, points));
    place_picture(layout, at.width, at.height, [=](cairo_t* cr) {
      std::vector<plot::Point> cases;
      plot::draw_double_angle(cr, series::double_angle_figures(*summary, quantity, title, cases), at);
    });
  }
  if (s->prediction_error.n != 0) {
    const plot::CumulativeFigures figures = series::prediction_error_figures(*s, title);
    const plot::BarLayout at = plot::cumulative_layout(figures);
    place_picture(layout, at.width, at.height, [=](cairo_t* cr) { plot::draw_cumulative(cr, figures, at); });
  }
  for (const Basis& basis : bases) {
    const series::BasisSummary* b = &(s->*basis.summary);
    if (b->n == 0) continue;
    std::vector<plot::Point> points;
    const plot::ScatterLayout scatter = plot::correction_layout(series::correction_figures(*b, basis.which, title, points));
    place_picture(layout, scatter.width, scatter.height, [=, which = basis.which](cairo_t* cr) {
      std::vector<plot::Point> cases;
      plot::draw_correction(cr, series::correction_figures(*b, which, title, cases), scatter);
    });
    const plot::AngleHistogramFigures histogram = series::angle_histogram_figures(*b, basis.which, title);
    const plot::BarLayout at = plot::angle_histogram_layout(histogram);
    place_picture(layout, at.width, at.height, [=](cairo_t* cr) { plot::draw_angle_histogram(cr, histogram, at); });
  }
}

void add_group(ReportLayout& layout, const series::OutcomeSummary& outcome, const std::string& title, bool pictured,
               bool first) {
  if (pictured) layout.new_page("outcome: " + title);
  add_heading(layout, "Outcome: " + title);
  add_table(layout, outcome_vector_table(outcome));
  layout.skip(8);
  add_table(layout, outcome_index_table(outcome));
  layout.skip(6);
  if (first)
    add_paragraph(layout,
                  "TIA: target induced astigmatism (target minus pre-op); SIA: surgically induced (post-op minus "
                  "pre-op); DV: difference vector (target minus post-op). Refractive astigmatism is taken to the "
                  "corneal plane; the prediction error is the post-op refractive astigmatism minus the target. "
                  "% \u2264 D: the percent of cases whose magnitude is at most so many dioptres. CI: correction "
                  "index; ME: magnitude of error; IOS: index of success; AE: angle of error, positive when the SIA "
                  "lies counter-clockwise of the TIA; FE, FI: flattening effect and index. CI, AE, FI and IOS "
                  "leave out the cases with a zero TIA.",
                  {7.5, false, note_colour});
  if (pictured) add_pictures(layout, outcome, title);
}

}  // namespace

Table outcome_vector_table(const series::OutcomeSummary& s) {
  Table table;
  table.size = 7.5;
  table.columns = {{{"Outcome"}, Align::left, true},
                   {{"n"}, Align::right},
                   {{"Centroid", "\u00B1 SD"}, Align::right},
                   {{"Mean abs.", "(D) \u00B1 SD"}, Align::right},
                   {{"%", "\u2264 0.25"}, Align::right},
                   {{"%", "\u2264 0.50"}, Align::right},
                   {{"%", "\u2264 0.75"}, Align::right},
                   {{"%", "\u2264 1.00"}, Align::right}};
  for (const Basis& basis : bases) {
    const series::BasisSummary& b = s.*basis.summary;
    add_vector_row(table, std::string(basis.name) + " TIA", b.tia);
    add_vector_row(table, std::string(basis.name) + " SIA", b.sia);
    add_vector_row(table, std::string(basis.name) + " DV", b.dv);
  }
  add_vector_row(table, "Pre-op refractive astigmatism", s.pre_refractive);
  add_vector_row(table, "Post-op refractive astigmatism", s.post_refractive);
  add_vector_row(table, "Prediction error", s.prediction_error);
  return table;
}

Table outcome_index_table(const series::OutcomeSummary& s) {
  Table table;
  table.size = 7.5;
  table.columns = {{{"Index"}, Align::left, true}};
  std::vector<series::IndexTexts> texts;
  for (const Basis& basis : bases) {
    const series::BasisSummary& b = s.*basis.summary;
    if (b.n == 0) continue;
    table.columns.push_back({{basis.name, "n = " + plot::count_text(b.n)}, Align::right});
    texts.push_back(series::index_texts(b.indices));
  }
  if (texts.empty()) return table;
  using Text = std::string series::IndexTexts::*;
  const std::pair<const char*, Text> rows[] = {
      {"Correction index (CI), mean \u00B1 SD", &series::IndexTexts::correction_index},
      {"CI, geometric mean (CI > 0)", &series::IndexTexts::correction_geometric},
      {"Magnitude of error (ME)", &series::IndexTexts::magnitude_error},
      {"Index of success (IOS)", &series::IndexTexts::index_of_success},
      {"Angle of error (AE)", &series::IndexTexts::angle_of_error},
      {"|AE|", &series::IndexTexts::absolute_angle_of_error}};
  const std::pair<const char*, Text> after[] = {
      {"Flattening effect (FE)", &series::IndexTexts::flattening_effect},
      {"Flattening index (FI)", &series::IndexTexts::flattening_index},
      {"Torque", &series::IndexTexts::torque},
      {"|mean SIA| / |mean TIA|", &series::IndexTexts::summated_ratio}};
  auto add = [&](const std::string& name, const std::function<std::string(const series::IndexTexts&)>& text) {
    TableRow row = {{name}};
    for (const series::IndexTexts& t : texts) {
      const std::string shown = text(t);
      row.push_back({shown.empty() ? "-" : shown});
    }
    table.rows.push_back(std::move(row));
  };
  for (const auto& [name, text] : rows) add(name, [member = text](const series::IndexTexts& t) { return t.*member; });
  const char* within[] = {"|AE| \u2264 5\u00B0", "|AE| \u2264 10\u00B0", "|AE| \u2264 15\u00B0"};
  for (std::size_t i = 0; i < 3; ++i)
    add(within[i], [i](const series::IndexTexts& t) { return t.angle_within[i]; });
  for (const auto& [name, text] : after) add(name, [member = text](const series::IndexTexts& t) { return t.*member; });
  return table;
}

void add_outcome_pages(ReportLayout& layout, const series::SeriesResult& result, const std::vector<bool>& pictured) {
  if (!result.outcome) return;
  bool first = true;
  if (has_outcome(result.all_outcome)) {
    add_group(layout, result.all_outcome, "all cases", true, first);
    first = false;
  }
  for (std::size_t i = 0; i < result.groups.size(); ++i) {
    const series::GroupSummary& g = result.groups[i];
    if (!has_outcome(g.outcome)) continue;
    add_group(layout, g.outcome, series::group_title(g), i >= pictured.size() || pictured[i], first);
    first = false;
  }
}

}  // namespace voran::report

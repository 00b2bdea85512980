// series_pictures: a series run's summaries drawn as pictures.
#include "series/plot/series_pictures.h"

#include <stdexcept>

#include "series/plot/outcome_figures.h"
#include "series/plot/picture_file.h"

namespace voran::series {

namespace {

plot::Point point(Vec2 v) { return {v.x, v.y}; }

std::optional<plot::Ellipse> ellipse(const std::optional<Ellipse>& e, Vec2 centre) {
  if (!e) return std::nullopt;
  return plot::Ellipse{point(centre), e->semi_major, e->semi_minor, e->angle};
}

constexpr plot::Quantity quantities[] = {plot::Quantity::preop, plot::Quantity::sia,
                                         plot::Quantity::wound_sia, plot::Quantity::postop};

const VectorSummary& of(const Summary& summary, plot::Quantity quantity) {
  switch (quantity) {
    case plot::Quantity::preop: return summary.pre;
    case plot::Quantity::sia: return summary.sia;
    case plot::Quantity::wound_sia: return summary.wound_sia;
    case plot::Quantity::postop: return summary.post;
    // The outcome's quantities are in its own summary (write_outcome).
    case plot::Quantity::refractive_preop:
    case plot::Quantity::refractive_postop:
    case plot::Quantity::prediction_error: break;
  }
  return summary.sia;
}

// Writes the pictures of one group; see write_series_pictures.
class GroupWriter {
 public:
  GroupWriter(const std::vector<plot::Format>& formats, PictureFiles& files) : formats_(formats), files_(files) {}

  void write(const Summary& summary, const OutcomeSummary* outcome, const std::string& title,
             const std::string& file_group) {
    std::vector<plot::Point> cases;
    for (plot::Quantity quantity : quantities) {
      const plot::DoubleAngleFigures figures = double_angle_figures(of(summary, quantity), quantity, title, cases);
      for (plot::Format format : formats_)
        draw(plot::picture_file_name(file_group, plot::file_quantity(quantity), format),
             [&](std::FILE* out) { plot::write_double_angle(figures, format, out); });
    }
    for (plot::CumulativeKind kind : {plot::CumulativeKind::astigmatism, plot::CumulativeKind::sia}) {
      const plot::CumulativeFigures figures = cumulative_figures(summary, kind, title);
      for (plot::Format format : formats_)
        draw(plot::picture_file_name(file_group, plot::file_quantity(kind), format),
             [&](std::FILE* out) { plot::write_cumulative(figures, format, out); });
    }
    if (outcome) write_outcome(*outcome, title, file_group);
  }

 private:
  void write_outcome(const OutcomeSummary& outcome, const std::string& title, const std::string& file_group) {
    std::vector<plot::Point> cases;
    const std::pair<plot::Quantity, const VectorSummary*> plots[] = {
        {plot::Quantity::refractive_preop, &outcome.pre_refractive},
        {plot::Quantity::refractive_postop, &outcome.post_refractive},
        {plot::Quantity::prediction_error, &outcome.prediction_error}};
    for (const auto& [quantity, summary] : plots) {
      if (summary->n == 0) continue;
      const plot::DoubleAngleFigures figures = double_angle_figures(*summary, quantity, title, cases);
      for (plot::Format format : formats_)
        draw(plot::picture_file_name(file_group, plot::file_quantity(quantity), format),
             [&](std::FILE* out) { plot::write_double_angle(figures, format, out); });
    }
    if (outcome.prediction_error.n != 0) {
      const plot::CumulativeFigures figures = prediction_error_figures(outcome, title);
      for (plot::Format format : formats_)
        draw(plot::picture_file_name(file_group, plot::file_quantity(plot::CumulativeKind::prediction_error), format),
             [&](std::FILE* out) { plot::write_cumulative(figures, format, out); });
    }
    write_basis(outcome.corneal, plot::Basis::corneal, title, file_group);
    write_basis(outcome.refractive, plot::Basis::refractive, title, file_group);
  }

  void write_basis(const BasisSummary& basis, plot::Basis which, const std::string& title,
                   const std::string& file_group) {
    if (basis.n == 0) return;
    std::vector<plot::Point> cases;
    const plot::CorrectionFigures scatter = correction_figures(basis, which, title, cases);
    const plot::AngleHistogramFigures histogram = angle_histogram_figures(basis, which, title);
    for (plot::Format format : formats_)
      draw(plot::picture_file_name(file_group, plot::file_quantity(plot::OutcomeChart::correction, which), format),
           [&](std::FILE* out) { plot::write_correction(scatter, format, out); });
    for (plot::Format format : formats_)
      draw(plot::picture_file_name(file_group, plot::file_quantity(plot::OutcomeChart::angle_of_error, which), format),
           [&](std::FILE* out) { plot::write_angle_histogram(histogram, format, out); });
  }

  template <typename Draw>
  void draw(const std::string& name, const Draw& write_to) {
    std::FILE* out = files_.open(name);
    try {
      write_to(out);
    } catch (const std::runtime_error& e) {
      files_.failed(out, e.what());
    }
    files_.close(out);
  }

  const std::vector<plot::Format>& formats_;
  PictureFiles& files_;
};

}  // namespace

plot::DoubleAngleFigures double_angle_figures(const VectorSummary& summary, plot::Quantity quantity,
                                              const std::string& group, std::vector<plot::Point>& cases) {
  cases.clear();
  cases.reserve(summary.points.size());
  for (Vec2 v : summary.points) cases.push_back(point(v));
  plot::DoubleAngleFigures figures;
  figures.quantity = quantity;
  figures.group = group;
  figures.n = summary.n;
  figures.cases = cases;
  figures.centroid = point(summary.centroid);
  figures.centroid_magnitude = summary.centroid_magnitude;
  figures.centroid_meridian = summary.centroid_meridian;
  figures.confidence = ellipse(summary.confidence, summary.centroid);
  figures.prediction = ellipse(summary.prediction, summary.centroid);
  if (summary.polygon)
    for (Vec2 v : *summary.polygon) figures.polygon.push_back(point(v));
  return figures;
}

plot::CumulativeFigures cumulative_figures(const Summary& summary, plot::CumulativeKind kind,
                                           const std::string& group) {
  plot::CumulativeFigures figures;
  figures.kind = kind;
  figures.group = group;
  figures.n = summary.n;
  if (kind == plot::CumulativeKind::sia) {
    figures.bars = {{"SIA", summary.sia.cumulative_percent}};
  } else {
    figures.bars = {{"Pre-op", summary.pre.cumulative_percent}, {"Post-op", summary.post.cumulative_percent}};
  }
  return figures;
}

plot::CumulativeFigures prediction_error_figures(const OutcomeSummary& outcome, const std::string& group) {
  plot::CumulativeFigures figures;
  figures.kind = plot::CumulativeKind::prediction_error;
  figures.group = group;
  figures.n = outcome.prediction_error.n;
  figures.bars = {{"Prediction error", outcome.prediction_error.cumulative_percent}};
  return figures;
}

std::string group_title(const GroupSummary& group) { return group.column + " = " + shown_value(group.value); }

void write_series_pictures(const SeriesResult& result, const std::vector<plot::Format>& formats,
                           const std::vector<bool>& pictured, PictureFiles& files) {
  GroupWriter writer(formats, files);
  writer.write(result.all, result.outcome ? &result.all_outcome : nullptr, "all cases",
               std::string(plot::all_cases_file_group));
  std::vector<plot::GroupKey> keys;
  for (const GroupSummary& group : result.groups) keys.push_back({group.column, group.value});
  const std::vector<std::string> names = plot::group_file_names(keys);
  for (std::size_t i = 0; i < result.groups.size(); ++i)
    if (pictured.empty() || pictured[i])
      writer.write(result.groups[i].summary, result.outcome ? &result.groups[i].outcome : nullptr,
                   group_title(result.groups[i]), names[i]);
}

}  // namespace voran::series

// double_angle_plot: drawing a double-angle plot.
#include "series/plot/double_angle_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "series/core/number_text.h"
#include "series/plot/density.h"
#include "series/plot/heading.h"
#include "series/plot/label_placement.h"
#include "series/plot/labels.h"
#include "series/plot/lettering.h"
#include "series/plot/style.h"

namespace voran::plot {

namespace {

constexpr double two_pi = 2 * std::numbers::pi;

void set_colour(cairo_t* cr, Colour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), alpha);
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The line patterns, in reference pixels: the prediction ellipse dashed, the
// polygon dotted (round dots of zero length).
void dashed(cairo_t* cr, double unit) {
  const double pattern[] = {16 * unit, 9 * unit};
  cairo_set_dash(cr, pattern, 2, 0);
}
void dotted(cairo_t* cr, double unit) {
  const double pattern[] = {0, 9 * unit};
  cairo_set_dash(cr, pattern, 2, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

void draw_rings_and_spokes(cairo_t* cr, const PolarLayout& layout) {
  const double u = layout.unit;
  const double cx = layout.centre_x, cy = layout.centre_y, r = layout.radius;
  const double ppd = layout.pixels_per_dioptre();
  set_colour(cr, ring_colour);
  cairo_set_line_width(cr, 2 * u);
  for (int ring = 1; ring <= layout.scale.rings; ++ring) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, ring * layout.scale.step * ppd, 0, two_pi);
  }
  cairo_stroke(cr);

  set_colour(cr, spoke_colour);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_move_to(cr, cx, cy - r);
  cairo_line_to(cr, cx, cy + r);
  cairo_stroke(cr);

}

void draw_dots(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout) {
  const double radius = dot_radius(figures.cases.size(), layout.unit);
  set_colour(cr, dot_colour, dot_alpha);
  // One fill per case: each case is its own circle in the SVG.
  for (const Point& p : figures.cases) {
    if (!finite(p)) continue;
    const Pixel at = to_pixel(layout, p);
    cairo_new_path(cr);
    cairo_arc(cr, at.x, at.y, radius, 0, two_pi);
    cairo_fill(cr);
  }
}

void draw_density(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout) {
  const DensityGrid grid = bin_cases(figures.cases, layout.scale.outer(), density_cells(layout.scale));
  const double ppd = layout.pixels_per_dioptre();
  const double cell = grid.cell_size() * ppd;
  const double left = layout.centre_x - grid.half_width * ppd;
  const double top = layout.centre_y - grid.half_width * ppd;
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // no seams between cells
  for (int row = 0; row < grid.cells; ++row) {
    for (int column = 0; column < grid.cells; ++column) {
      const std::uint32_t count = grid.at(column, row);
      if (count == 0) continue;
      set_colour(cr, density_shade(count, grid.max_count));
      cairo_rectangle(cr, left + column * cell, top + row * cell, cell, cell);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void trace_ellipse(cairo_t* cr, const Ellipse& e, const PolarLayout& layout) {
  const double ppd = layout.pixels_per_dioptre();
  const Pixel c = to_pixel(layout, e.centre);
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  // The plane's angles run counter-clockwise; the picture's y runs down.
  cairo_rotate(cr, -e.angle * std::numbers::pi / 180);
  cairo_scale(cr, e.semi_major * ppd, e.semi_minor * ppd);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, two_pi);
  cairo_close_path(cr);
  cairo_restore(cr);  // stroke in pixels, not in the ellipse's scaled space
}

bool drawable(const Ellipse& e) {
  return finite(e.centre) && std::isfinite(e.angle) && std::isfinite(e.semi_major) &&
         std::isfinite(e.semi_minor) && e.semi_major > 0 && e.semi_minor > 0;
}

void draw_figures(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout) {
  const double u = layout.unit;
  cairo_set_line_width(cr, figure_line_width * u);

  if (!figures.polygon.empty()) {
    cairo_save(cr);
    set_colour(cr, polygon_colour);
    dotted(cr, u);
    cairo_set_line_width(cr, 1.5 * figure_line_width * u);
    cairo_new_path(cr);
    for (const Point& p : figures.polygon) {
      if (!finite(p)) continue;
      const Pixel at = to_pixel(layout, p);
      cairo_line_to(cr, at.x, at.y);
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  if (figures.prediction && drawable(*figures.prediction)) {
    cairo_save(cr);
    set_colour(cr, prediction_colour);
    dashed(cr, u);
    trace_ellipse(cr, *figures.prediction, layout);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  if (figures.confidence && drawable(*figures.confidence)) {
    set_colour(cr, confidence_colour);
    trace_ellipse(cr, *figures.confidence, layout);
    cairo_stroke(cr);
  }
}

// A label and where it goes.
struct PlacedText {
  std::string text;
  Anchor anchor;
  TextStyle style;
  Box box;
  bool shown = true;
};

PlacedText placed(cairo_t* cr, std::string text, Anchor anchor, TextStyle style) {
  const Box box = text_box(anchor.x, anchor.y, anchor.across, anchor.down, text_width(cr, text, style), style.size);
  return {std::move(text), anchor, style, box, true};
}

void draw_placed(cairo_t* cr, const PlacedText& label) {
  if (label.shown) draw_text(cr, label.text, label.anchor.x, label.anchor.y, label.anchor.across, label.anchor.down, label.style);
}

// Every label of the plot area, placed before anything is drawn so that the
// centroid's label can keep clear of the others.
struct PlotLabels {
  std::vector<PlacedText> fixed;  // the spokes' labels, then the rings'
  std::optional<PlacedText> centroid;
};

// Half the width and height of the ellipse's box, in dioptres.
std::pair<double, double> half_extent(const Ellipse& e) {
  const double a = e.angle * std::numbers::pi / 180;
  return {std::hypot(e.semi_major * std::cos(a), e.semi_minor * std::sin(a)),
          std::hypot(e.semi_major * std::sin(a), e.semi_minor * std::cos(a))};
}

PlotLabels place_labels(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout) {
  const double u = layout.unit;
  const double cx = layout.centre_x, cy = layout.centre_y, r = layout.radius;
  PlotLabels labels;
  const auto spokes = spoke_labels(figures.quantity);
  const TextStyle spoke_style{28 * u};
  const double gap = 12 * u;
  labels.fixed.push_back(placed(cr, spokes[0], {cx + r + gap, cy, Across::left, Down::middle}, spoke_style));
  labels.fixed.push_back(placed(cr, spokes[1], {cx, cy - r - gap, Across::centre, Down::baseline}, spoke_style));
  labels.fixed.push_back(placed(cr, spokes[2], {cx - r - gap, cy, Across::right, Down::middle}, spoke_style));
  labels.fixed.push_back(placed(cr, spokes[3], {cx, cy + r + gap, Across::centre, Down::top}, spoke_style));

  const double ppd = layout.pixels_per_dioptre();
  const TextStyle ring_style{22 * u, false, spoke_colour, true};
  for (int ring = 1; ring <= layout.scale.rings; ++ring) {
    const double d = ring * layout.scale.step;
    // Just right of the upper spoke, inside the ring, clear of the spoke labels.
    labels.fixed.push_back(placed(cr, ring_label(d, layout.scale.step),
                                  {cx + 8 * u, cy - d * ppd + 6 * u, Across::left, Down::top}, ring_style));
  }

  if (!finite(figures.centroid)) return labels;
  const Pixel at = to_pixel(layout, figures.centroid);
  // Beside the confidence ellipse so that it hides neither the marker nor the ellipse.
  double reach_x = centroid_radius * u, reach_y = centroid_radius * u;
  if (figures.confidence && drawable(*figures.confidence)) {
    const auto [half_width, half_height] = half_extent(*figures.confidence);
    reach_x = std::max(reach_x, half_width * ppd);
    reach_y = std::max(reach_y, half_height * ppd);
  }
  const TextStyle style{30 * u, true, ink, true};
  std::string text = centroid_label(figures.centroid_magnitude, figures.centroid_meridian);
  std::vector<Box> others;
  for (const PlacedText& label : labels.fixed) others.push_back(label.box);
  const CentroidLabelPlace place =
      place_centroid_label(layout, at, reach_x, reach_y, text_width(cr, text, style), style.size, others);
  for (std::size_t i = 0; i < labels.fixed.size(); ++i)
    if (place.hidden[i]) labels.fixed[i].shown = false;
  labels.centroid = PlacedText{std::move(text), place.anchor, style, place.box, true};
  return labels;
}

void draw_centroid_marker(cairo_t* cr, double x, double y, double unit) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, centroid_radius * unit, 0, two_pi);
  set_colour(cr, centroid_colour);
  cairo_fill_preserve(cr);
  set_colour(cr, ink);
  cairo_set_line_width(cr, 2.5 * unit);
  cairo_stroke(cr);
}

void draw_centroid(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout,
                   const PlotLabels& labels) {
  if (!finite(figures.centroid)) return;
  const Pixel at = to_pixel(layout, figures.centroid);
  draw_centroid_marker(cr, at.x, at.y, layout.unit);
  if (labels.centroid) draw_placed(cr, *labels.centroid);
}

// The legend: the cases on a row of their own, then the centroid and the
// three outlines two to a row.
void draw_legend(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout) {
  const double u = layout.unit;
  const TextStyle style{26 * u};
  const double row_height = 42 * u;
  const double first_row = layout.legend_top + 35 * u;
  const double columns[] = {90 * u, layout.width / 2.0 + 30 * u};
  const double sample = 50 * u;   // width of a line sample
  const double text_gap = 14 * u;

  auto place = [&](int row, int column) {
    return Pixel{columns[column], first_row + row * row_height};
  };
  auto line_sample = [&](Pixel at, Colour colour, int pattern) {
    cairo_save(cr);
    set_colour(cr, colour);
    cairo_set_line_width(cr, figure_line_width * u);
    if (pattern == 1) dashed(cr, u);
    if (pattern == 2) {
      dotted(cr, u);
      cairo_set_line_width(cr, 1.5 * figure_line_width * u);
    }
    cairo_move_to(cr, at.x - sample, at.y);
    cairo_line_to(cr, at.x, at.y);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  auto text = [&](Pixel at, const std::string& words) {
    draw_text(cr, words, at.x + text_gap, at.y, Across::left, Down::middle, style);
  };

  const Pixel cases = place(0, 0);
  if (draws_density(figures.cases.size())) {
    const double cell = 2 * layout.scale.outer() / density_cells(layout.scale);
    const double side = 14 * u;
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t counts[] = {1, 30, 1000};
      set_colour(cr, density_shade(counts[i], 1000));
      cairo_rectangle(cr, cases.x - sample + i * (side + 3 * u), cases.y - side / 2, side, side);
      cairo_fill(cr);
    }
    text(cases, "density of " + count_text(figures.cases.size()) + " cases, cells of " + series::significant(cell) +
                    " D (darker = more cases)");
  } else {
    set_colour(cr, dot_colour, dot_alpha);
    cairo_new_path(cr);
    cairo_arc(cr, cases.x - sample / 2, cases.y, dot_radius(figures.cases.size(), u), 0, two_pi);
    cairo_fill(cr);
    text(cases, "one dot per case, n = " + count_text(figures.cases.size()));
  }

  const Pixel centroid = place(1, 0);
  draw_centroid_marker(cr, centroid.x - sample / 2, centroid.y, u);
  text(centroid, "centroid " + centroid_label(figures.centroid_magnitude, figures.centroid_meridian));

  if (figures.confidence && figures.prediction) {
    const Pixel confidence = place(1, 1);
    line_sample(confidence, confidence_colour, 0);
    text(confidence, "95 % confidence ellipse (centroid)");
    const Pixel prediction = place(2, 0);
    line_sample(prediction, prediction_colour, 1);
    text(prediction, "95 % prediction ellipse (one case)");
  } else {
    text(place(1, 1), "no ellipses below 3 cases");
  }
  const Pixel polygon = place(2, 1);
  line_sample(polygon, polygon_colour, 2);
  text(polygon, "95 % convex polygon");
}

}  // namespace

double dot_radius(std::size_t cases, double unit) {
  if (cases <= 300) return 7 * unit;
  if (cases <= 3000) return 5 * unit;
  return 3 * unit;
}

PolarLayout double_angle_layout(const DoubleAngleFigures& figures, int width, int height) {
  return polar_layout(choose_ring_scale(reach_of(figures)), width, height);
}

void draw_double_angle(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout) {
  cairo_save(cr);
  set_colour(cr, background);
  cairo_paint(cr);
  draw_heading(cr, quantity_title(figures.quantity), figures.group, figures.n, layout.width, layout.unit);
  draw_rings_and_spokes(cr, layout);
  const PlotLabels labels = place_labels(cr, figures, layout);
  for (int spoke = 0; spoke < 4; ++spoke) draw_placed(cr, labels.fixed[static_cast<std::size_t>(spoke)]);

  // Figures stay between the title and the legend however far an ellipse reaches.
  cairo_save(cr);
  cairo_rectangle(cr, 0, layout.title_bottom, layout.width, layout.legend_top - layout.title_bottom);
  cairo_clip(cr);
  if (draws_density(figures.cases.size())) {
    draw_density(cr, figures, layout);
  } else {
    draw_dots(cr, figures, layout);
  }
  for (std::size_t ring = 4; ring < labels.fixed.size(); ++ring) draw_placed(cr, labels.fixed[ring]);
  draw_figures(cr, figures, layout);
  draw_centroid(cr, figures, layout, labels);
  cairo_restore(cr);

  draw_legend(cr, figures, layout);
  cairo_restore(cr);
}

}  // namespace voran::plot

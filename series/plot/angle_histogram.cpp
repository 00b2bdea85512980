// angle_histogram: drawing the angle of error's histogram.
#include "series/plot/angle_histogram.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "series/core/number_text.h"
#include "series/plot/heading.h"
#include "series/plot/labels.h"
#include "series/plot/lettering.h"
#include "series/plot/style.h"

namespace voran::plot {

namespace {

constexpr int label_every = 30;  // degrees between the axis's numbers
constexpr double degrees_across = 180;

void set_colour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.red(), c.green(), c.blue()); }

std::string degrees_text(int degrees) { return std::to_string(degrees) + "\u00B0"; }

void draw_axes(cairo_t* cr, const BarLayout& layout) {
  const double u = layout.unit;
  const TextStyle style{26 * u};
  cairo_set_line_width(cr, 1.5 * u);
  const double step = histogram_scale_step(layout.scale_top);
  for (int i = 0; i * step <= layout.scale_top + 1e-9; ++i) {
    const double percent = i * step;
    const double y = percent_y(layout, percent);
    set_colour(cr, i == 0 ? ink : grid_colour);
    cairo_move_to(cr, layout.left, y);
    cairo_line_to(cr, layout.right, y);
    cairo_stroke(cr);
    draw_text(cr, series::significant(percent) + " %", layout.left - 14 * u, y, Across::right, Down::middle, style);
  }
  draw_text(cr, "cases", layout.left - 14 * u, layout.top - 40 * u, Across::right, Down::baseline, style);
  // A short tick at every bin's edge, a longer one and the angle every 30 degrees.
  set_colour(cr, ink);
  for (int degrees = -90; degrees <= 90; degrees += angle_bin_width) {
    const bool labelled = degrees % label_every == 0;
    const double x = angle_x(layout, degrees);
    cairo_move_to(cr, x, layout.bottom);
    cairo_line_to(cr, x, layout.bottom + (labelled ? 12 : 6) * u);
    cairo_stroke(cr);
    if (labelled) draw_text(cr, degrees_text(degrees), x, layout.bottom + 18 * u, Across::centre, Down::top, style);
  }
  draw_text(cr, "angle of error (SIA counter-clockwise of TIA positive), bins of 5\u00B0 closed on the right",
            (layout.left + layout.right) / 2, layout.bottom + 68 * u, Across::centre, Down::top, {28 * u, true});
}

void draw_bars(cairo_t* cr, const AngleHistogramFigures& figures, const BarLayout& layout) {
  set_colour(cr, bar_colours[0]);
  for (int bin = 0; bin < angle_bins; ++bin) {
    if (!(figures.percent[bin] > 0)) continue;
    const Rect bar = bar_rect(layout, bin, 0, figures.percent[bin]);
    cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
    cairo_fill(cr);
  }
}

}  // namespace

double histogram_scale_top(const AngleHistogramFigures& figures) {
  double fullest = 0;
  for (double percent : figures.percent)
    if (std::isfinite(percent)) fullest = std::max(fullest, percent);
  for (double top : {10.0, 20.0, 25.0, 50.0})
    if (fullest <= top) return top;
  return 100;
}

double histogram_scale_step(double scale_top) {
  if (scale_top <= 10) return 2;
  if (scale_top <= 25) return 5;
  if (scale_top <= 50) return 10;
  return 20;
}

BarLayout angle_histogram_layout(const AngleHistogramFigures& figures, int width, int height) {
  return bar_layout(1, width, height, angle_bins, histogram_scale_top(figures));
}

double angle_x(const BarLayout& layout, double degrees) {
  return layout.left + (degrees + 90) / degrees_across * (layout.right - layout.left);
}

void draw_angle_histogram(cairo_t* cr, const AngleHistogramFigures& figures, const BarLayout& layout) {
  const double u = layout.unit;
  cairo_save(cr);
  set_colour(cr, background);
  cairo_paint(cr);
  draw_heading(cr, angle_histogram_title(figures.basis), figures.group, figures.n, layout.width, u);
  draw_text(cr,
            "left out: " + count_text(figures.left_out) + (figures.left_out == 1 ? " case" : " cases") +
                " with a zero TIA, which has no angle of error",
            layout.right, 175 * u, Across::right, Down::middle, {26 * u});
  draw_axes(cr, layout);
  draw_bars(cr, figures, layout);
  cairo_restore(cr);
}

}  // namespace voran::plot

// cumulative_chart: drawing a cumulative chart.
#include "series/plot/cumulative_chart.h"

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

void set_colour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.red(), c.green(), c.blue()); }

Colour series_colour(const CumulativeFigures& figures, std::size_t s) {
  // The SIA chart's single series keeps a colour of its own.
  if (figures.kind != CumulativeKind::astigmatism) return bar_colours[2];
  return bar_colours[s % 2];
}

void draw_axes(cairo_t* cr, const CumulativeFigures& figures, const BarLayout& layout) {
  const double u = layout.unit;
  const TextStyle style{26 * u};
  cairo_set_line_width(cr, 1.5 * u);
  for (int percent = 0; percent <= 100; percent += 20) {
    const double y = percent_y(layout, percent);
    set_colour(cr, percent == 0 ? ink : grid_colour);
    cairo_move_to(cr, layout.left, y);
    cairo_line_to(cr, layout.right, y);
    cairo_stroke(cr);
    draw_text(cr, std::to_string(percent) + " %", layout.left - 14 * u, y, Across::right,
              Down::middle, style);
  }
  draw_text(cr, "cases", layout.left - 14 * u, layout.top - 40 * u, Across::right, Down::baseline,
            style);
  for (int limit = 0; limit < 8; ++limit) {
    draw_text(cr, "\u2264 " + series::rounded(cumulative_limits[limit], 2), limit_centre_x(layout, limit),
              layout.bottom + 14 * u, Across::centre, Down::top, style);
  }
  const std::string axis = figures.kind == CumulativeKind::sia                ? "SIA magnitude (D)"
                           : figures.kind == CumulativeKind::prediction_error ? "prediction error magnitude (D)"
                                                                               : "corneal astigmatism (D)";
  draw_text(cr, axis, (layout.left + layout.right) / 2, layout.bottom + 64 * u, Across::centre,
            Down::top, {28 * u, true});
}

void draw_bars(cairo_t* cr, const CumulativeFigures& figures, const BarLayout& layout) {
  const double u = layout.unit;
  for (std::size_t s = 0; s < figures.bars.size(); ++s) {
    for (int limit = 0; limit < 8; ++limit) {
      const double percent = figures.bars[s].percent[limit];
      const Rect bar = bar_rect(layout, limit, static_cast<int>(s), percent);
      set_colour(cr, series_colour(figures, s));
      cairo_rectangle(cr, bar.x, bar.y, bar.width, bar.height);
      cairo_fill(cr);

      // The value above its bar, smaller when it would run into the next bar.
      const std::string value = percent_label(percent);
      TextStyle style{24 * u};
      const double room = bar.width + 6 * u;
      const double wide = text_width(cr, value, style);
      if (wide > room) style.size *= room / wide;
      draw_text(cr, value, bar.x + bar.width / 2, bar.y - 8 * u, Across::centre, Down::baseline,
                style);
    }
  }
}

void draw_title_and_legend(cairo_t* cr, const CumulativeFigures& figures, const BarLayout& layout) {
  const double u = layout.unit;
  draw_heading(cr, cumulative_title(figures.kind), figures.group, figures.n, layout.width, u);
  // Legend swatches in a row under the title, right-aligned with the plot.
  const TextStyle style{26 * u};
  const double swatch = 26 * u;
  double x = layout.right;
  const double y = 175 * u;
  for (std::size_t s = figures.bars.size(); s-- > 0;) {
    const double wide = text_width(cr, figures.bars[s].name, style);
    x -= wide;
    draw_text(cr, figures.bars[s].name, x, y, Across::left, Down::middle, style);
    x -= 10 * u + swatch;
    set_colour(cr, series_colour(figures, s));
    cairo_rectangle(cr, x, y - swatch / 2, swatch, swatch);
    cairo_fill(cr);
    x -= 40 * u;
  }
}

}  // namespace

BarLayout cumulative_layout(const CumulativeFigures& figures, int width, int height) {
  return bar_layout(static_cast<int>(figures.bars.size()), width, height);
}

void draw_cumulative(cairo_t* cr, const CumulativeFigures& figures, const BarLayout& layout) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, background.red(), background.green(), background.blue());
  cairo_paint(cr);
  draw_title_and_legend(cr, figures, layout);
  draw_axes(cr, figures, layout);
  draw_bars(cr, figures, layout);
  cairo_restore(cr);
}

}  // namespace voran::plot

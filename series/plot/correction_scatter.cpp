// correction_scatter: drawing the TIA-against-SIA scatter.
#include "series/plot/correction_scatter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "series/core/number_text.h"
#include "series/plot/density.h"
#include "series/plot/heading.h"
#include "series/plot/double_angle_plot.h"
#include "series/plot/labels.h"
#include "series/plot/lettering.h"
#include "series/plot/style.h"

namespace voran::plot {

namespace {

void set_colour(cairo_t* cr, Colour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), alpha);
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double top_y(const ScatterLayout& layout) { return layout.bottom - layout.side; }

// Cells a side of the density: ten to a step of the scale.
int density_cells_across(const ScatterLayout& layout) { return 10 * layout.scale.rings; }

void draw_grid_and_axes(cairo_t* cr, const ScatterLayout& layout) {
  const double u = layout.unit;
  const double right = layout.left + layout.side, top = top_y(layout);
  const TextStyle style{26 * u};
  cairo_set_line_width(cr, 1.5 * u);
  for (int tick = 0; tick <= layout.scale.rings; ++tick) {
    const double d = tick * layout.scale.step;
    const Pixel at = scatter_pixel(layout, {d, d});
    set_colour(cr, tick == 0 ? ink : grid_colour);
    cairo_move_to(cr, at.x, layout.bottom);  // vertical: |TIA| = d
    cairo_line_to(cr, at.x, top);
    cairo_move_to(cr, layout.left, at.y);  // horizontal: |SIA| = d
    cairo_line_to(cr, right, at.y);
    cairo_stroke(cr);
    const std::string text = tick_label(d, layout.scale.step);
    draw_text(cr, text, at.x, layout.bottom + 14 * u, Across::centre, Down::top, style);
    draw_text(cr, text, layout.left - 14 * u, at.y, Across::right, Down::middle, style);
  }
  const TextStyle title{28 * u, true};
  draw_text(cr, "target induced astigmatism |TIA| (D)", layout.left + layout.side / 2, layout.bottom + 64 * u,
            Across::centre, Down::top, title);
  cairo_save(cr);
  cairo_translate(cr, layout.left - 90 * u, layout.bottom - layout.side / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  draw_text(cr, "surgically induced astigmatism |SIA| (D)", 0, 0, Across::centre, Down::baseline, title);
  cairo_restore(cr);
}

void draw_dots(cairo_t* cr, const CorrectionFigures& figures, const ScatterLayout& layout) {
  const double radius = dot_radius(figures.cases.size(), layout.unit);
  set_colour(cr, dot_colour, dot_alpha);
  // One fill per case: each case is its own circle in the SVG.
  for (const Point& p : figures.cases) {
    if (!finite(p)) continue;
    const Pixel at = scatter_pixel(layout, p);
    cairo_new_path(cr);
    cairo_arc(cr, at.x, at.y, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
  }
}

void draw_density(cairo_t* cr, const CorrectionFigures& figures, const ScatterLayout& layout) {
  // The density grid is centred on the origin: move the plot's square there.
  const double half = layout.scale.outer() / 2;
  std::vector<Point> shifted;
  shifted.reserve(figures.cases.size());
  for (const Point& p : figures.cases) shifted.push_back({p.x - half, p.y - half});
  const DensityGrid grid = bin_cases(shifted, half, density_cells_across(layout));
  const double cell = grid.cell_size() * layout.pixels_per_dioptre();
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // no seams between cells
  for (int row = 0; row < grid.cells; ++row) {
    for (int column = 0; column < grid.cells; ++column) {
      const std::uint32_t count = grid.at(column, row);
      if (count == 0) continue;
      set_colour(cr, density_shade(count, grid.max_count));
      cairo_rectangle(cr, layout.left + column * cell, top_y(layout) + row * cell, cell, cell);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void draw_perfect_line(cairo_t* cr, const ScatterLayout& layout) {
  const double u = layout.unit;
  const double outer = layout.scale.outer();
  const Pixel from = scatter_pixel(layout, {0, 0}), to = scatter_pixel(layout, {outer, outer});
  set_colour(cr, perfect_correction_colour);
  cairo_set_line_width(cr, figure_line_width * u);
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
  cairo_stroke(cr);
  // Its name in a legend above the plot, where no case can hide it; the
  // sides of the line named in its corners.
  const double y = 160 * u, right = layout.left + layout.side;
  const std::string name = "perfect correction (SIA = TIA)";
  const TextStyle style{26 * u};
  const double x = right - text_width(cr, name, style);
  draw_text(cr, name, x, y, Across::left, Down::middle, style);
  cairo_move_to(cr, x - 60 * u, y);
  cairo_line_to(cr, x - 12 * u, y);
  cairo_stroke(cr);
  const TextStyle side{24 * u, false, spoke_colour, true};
  draw_text(cr, "overcorrected", layout.left + 16 * u, top_y(layout) + 16 * u, Across::left, Down::top, side);
  draw_text(cr, "undercorrected", right - 16 * u, layout.bottom - 16 * u, Across::right, Down::baseline, side);
}

}  // namespace

ScatterLayout correction_layout(const CorrectionFigures& figures, int width, int height) {
  double reach = 0;
  for (const Point& p : figures.cases)
    if (finite(p)) reach = std::max({reach, p.x, p.y});
  ScatterLayout layout;
  layout.width = width;
  layout.height = height;
  layout.unit = std::min(width, height) / 1200.0;
  layout.scale = choose_ring_scale(reach);
  const double u = layout.unit;
  // Room for the numbers and the title of the |SIA| axis on the left.
  const double axis_room = 170 * u;
  layout.side = std::min(width - axis_room - 60 * u, height - 190 * u - 150 * u);
  layout.left = std::max(axis_room, (width - layout.side + axis_room) / 2 - 60 * u);
  layout.bottom = 190 * u + layout.side;
  return layout;
}

Pixel scatter_pixel(const ScatterLayout& layout, Point magnitudes) {
  const double ppd = layout.pixels_per_dioptre();
  return {layout.left + magnitudes.x * ppd, layout.bottom - magnitudes.y * ppd};
}

void draw_correction(cairo_t* cr, const CorrectionFigures& figures, const ScatterLayout& layout) {
  const double u = layout.unit;
  cairo_save(cr);
  set_colour(cr, background);
  cairo_paint(cr);
  draw_heading(cr, correction_title(figures.basis), figures.group, figures.n, layout.width, u);
  draw_grid_and_axes(cr, layout);
  // The scale reaches every case: nothing to clip.
  if (draws_density(figures.cases.size())) {
    draw_density(cr, figures, layout);
    const std::string cell = series::significant(layout.scale.outer() / density_cells_across(layout));
    draw_text(cr, "density of " + count_text(figures.cases.size()) + " cases, cells of " + cell +
                      " D (darker = more cases)",
              layout.left + layout.side / 2, layout.bottom + 120 * u, Across::centre, Down::top, {24 * u});
  } else {
    draw_dots(cr, figures, layout);
  }
  draw_perfect_line(cr, layout);
  cairo_restore(cr);
}

}  // namespace voran::plot

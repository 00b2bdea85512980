// polar_geometry: ring scale choice and the plane-to-pixel mapping.
#include "series/plot/polar_geometry.h"

#include <algorithm>
#include <cmath>

namespace voran::plot {

RingScale choose_ring_scale(double reach) {
  constexpr double steps[] = {0.25, 0.5, 1, 2, 5, 10, 20, 50};
  constexpr int fewest = 4;
  constexpr int most = 8;
  if (!(reach > 0) || !std::isfinite(reach)) return {steps[0], fewest};
  for (double step : steps) {
    const double needed = std::ceil(reach / step);
    if (needed <= most) return {step, std::max(fewest, static_cast<int>(needed))};
  }
  // Beyond 400 D: no reading the calculator accepts gets here.
  const double step = steps[std::size(steps) - 1];
  return {step, static_cast<int>(std::ceil(reach / step))};
}

double reach_of(const DoubleAngleFigures& figures) {
  double reach = 0;
  auto widen = [&reach](Point p) {
    const double r = std::hypot(p.x, p.y);
    if (std::isfinite(r)) reach = std::max(reach, r);
  };
  for (const Point& p : figures.cases) widen(p);
  widen(figures.centroid);
  return reach;
}

PolarLayout polar_layout(RingScale scale, int width, int height) {
  PolarLayout layout;
  layout.width = width;
  layout.height = height;
  layout.unit = std::min(width, height) / 1200.0;
  layout.scale = scale;
  layout.title_bottom = 150 * layout.unit;
  layout.legend_top = height - 150 * layout.unit;
  const double label_margin = 50 * layout.unit;  // room for the meridian labels
  const double band = layout.legend_top - layout.title_bottom;
  layout.radius = std::min(band, static_cast<double>(width)) / 2 - label_margin;
  layout.centre_x = width / 2.0;
  layout.centre_y = layout.title_bottom + band / 2;
  return layout;
}

Pixel to_pixel(const PolarLayout& layout, Point point) {
  const double ppd = layout.pixels_per_dioptre();
  return {layout.centre_x + point.x * ppd, layout.centre_y - point.y * ppd};
}

}  // namespace voran::plot

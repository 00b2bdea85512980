// bar_geometry: where a cumulative chart puts its bars, so that tests can
// predict a bar's top from its percent.
//
// Needs: nothing but the C++ library.
#pragma once

namespace voran::plot {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

// A chart of eight groups of `series` bars; lengths scale with the smaller
// side of the picture, 1200 the reference.
struct BarLayout {
  int width = 1600;
  int height = 1200;
  double unit = 1;
  int series = 1;
  double left = 0, right = 0;  // the plot area: 0 % at bottom, 100 % at top
  double top = 0, bottom = 0;
};

BarLayout bar_layout(int series, int width = 1600, int height = 1200);

// The pixel row of a percent (0 to 100) on the chart's scale.
double percent_y(const BarLayout& layout, double percent);

// The bar of series `s` at limit `limit` (0 for 0.25 D, ... 7 for 2.00 D)
// standing `percent` high. Percents outside 0 to 100 are drawn at the bound.
Rect bar_rect(const BarLayout& layout, int limit, int s, double percent);

// The centre of the eight groups along the chart.
double limit_centre_x(const BarLayout& layout, int limit);

}  // namespace voran::plot

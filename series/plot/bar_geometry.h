// bar_geometry: where a bar chart (the cumulative charts, the angle of
// error's histogram) puts its bars, so that tests can predict a bar's top
// from its percent.
//
// Needs: nothing but the C++ library.
#pragma once

namespace voran::plot {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

// A chart of `slots` groups of `series` bars (eight limits of a cumulative
// chart, 36 bins of a histogram), side by side in slots of equal width;
// lengths scale with the smaller side of the picture, 1200 the reference.
struct BarLayout {
  int width = 1600;
  int height = 1200;
  double unit = 1;
  int series = 1;
  int slots = 8;
  double scale_top = 100;      // the percent at the top of the scale
  double left = 0, right = 0;  // the plot area: 0 % at bottom, scale_top at top
  double top = 0, bottom = 0;
};

BarLayout bar_layout(int series, int width = 1600, int height = 1200, int slots = 8, double scale_top = 100);

// The pixel row of a percent (0 to scale_top) on the chart's scale.
double percent_y(const BarLayout& layout, double percent);

// The bar of series `s` in slot `limit` (for a cumulative chart 0 for
// 0.25 D, ... 7 for 2.00 D) standing `percent` high. Percents outside 0 to
// scale_top are drawn at the bound.
Rect bar_rect(const BarLayout& layout, int limit, int s, double percent);

// The centre of a slot along the chart, and its left edge.
double limit_centre_x(const BarLayout& layout, int limit);
double slot_left_x(const BarLayout& layout, int slot);

}  // namespace voran::plot

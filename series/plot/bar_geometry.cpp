// bar_geometry: the cumulative chart's layout.
#include "series/plot/bar_geometry.h"

#include <algorithm>
#include <cmath>

namespace voran::plot {

namespace {
constexpr double group_share = 0.8;  // of a limit's width; the rest parts the groups
constexpr double bar_gap = 8;        // between the bars of one group
}  // namespace

BarLayout bar_layout(int series, int width, int height, int slots, double scale_top) {
  BarLayout layout;
  layout.width = width;
  layout.height = height;
  layout.unit = std::min(width, height) / 1200.0;
  layout.series = std::max(series, 1);
  layout.slots = std::max(slots, 1);
  layout.scale_top = scale_top > 0 ? scale_top : 100;
  layout.left = 140 * layout.unit;
  layout.right = width - 50 * layout.unit;
  layout.top = 250 * layout.unit;
  layout.bottom = height - 140 * layout.unit;
  return layout;
}

double percent_y(const BarLayout& layout, double percent) {
  const double p = std::isfinite(percent) ? std::clamp(percent, 0.0, layout.scale_top) : 0.0;
  return layout.bottom - p / layout.scale_top * (layout.bottom - layout.top);
}

double slot_left_x(const BarLayout& layout, int slot) {
  return layout.left + slot * (layout.right - layout.left) / layout.slots;
}

double limit_centre_x(const BarLayout& layout, int limit) {
  const double slot = (layout.right - layout.left) / layout.slots;
  return slot_left_x(layout, limit) + slot / 2;
}

Rect bar_rect(const BarLayout& layout, int limit, int s, double percent) {
  const double slot = (layout.right - layout.left) / layout.slots;
  const double group = slot * group_share;
  const double pitch = group / layout.series;
  const double gap = bar_gap * layout.unit;
  const double x = limit_centre_x(layout, limit) - group / 2 + s * pitch + gap / 2;
  const double y = percent_y(layout, percent);
  return {x, y, pitch - gap, layout.bottom - y};
}

}  // namespace voran::plot

// density: the per-cell case counts of a density plot.
#include "series/plot/density.h"

#include <algorithm>
#include <cmath>

namespace voran::plot {

Colour density_shade(std::uint32_t count, std::uint32_t max_count) {
  const double t = max_count <= 1 ? 1 : std::log(count) / std::log(max_count);
  auto mix = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return {mix(density_light.r, density_dark.r), mix(density_light.g, density_dark.g),
          mix(density_light.b, density_dark.b)};
}

DensityGrid bin_cases(std::span<const Point> cases, double half_width, int cells) {
  DensityGrid grid;
  grid.cells = cells;
  grid.half_width = half_width;
  grid.counts.assign(static_cast<std::size_t>(cells) * cells, 0);
  const double per_dioptre = cells / (2 * half_width);
  for (const Point& p : cases) {
    // Also false for NaN.
    if (!(std::fabs(p.x) <= half_width && std::fabs(p.y) <= half_width)) continue;
    const double column = std::floor((p.x + half_width) * per_dioptre);
    const double row = std::floor((half_width - p.y) * per_dioptre);
    // The far edges belong to the last cells.
    const int c = std::min(static_cast<int>(column), cells - 1);
    const int r = std::min(static_cast<int>(row), cells - 1);
    std::uint32_t& count = grid.counts[static_cast<std::size_t>(r) * cells + c];
    ++count;
    grid.max_count = std::max(grid.max_count, count);
    ++grid.counted;
  }
  return grid;
}

}  // namespace voran::plot

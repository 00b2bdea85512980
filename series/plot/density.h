// density: above 200,000 cases a plot shades a 2-D histogram of the cases
// instead of drawing one dot each; this file counts the cases per cell.
//
// Needs: figures, style.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "series/plot/figures.h"
#include "series/plot/style.h"

namespace voran::plot {

inline constexpr std::size_t density_threshold = 200000;

// True when a plot of `cases` cases draws a density.
inline bool draws_density(std::size_t cases) { return cases > density_threshold; }

// Counts over the square [-half_width, half_width]^2 of the plane, `cells`
// cells a side. Cell (column, row) covers x from -half_width + column * size
// and y downwards from half_width - row * size, so row 0 is the top row.
struct DensityGrid {
  int cells = 0;
  double half_width = 0;
  std::vector<std::uint32_t> counts;  // row by row, cells * cells
  std::uint32_t max_count = 0;
  std::uint64_t counted = 0;          // cases that fell in the square
  double cell_size() const { return 2 * half_width / cells; }
  std::uint32_t at(int column, int row) const { return counts[row * cells + column]; }
};

// The shade of a cell of `count` cases when the fullest holds `max_count`:
// from light to dark on a logarithmic scale.
Colour density_shade(std::uint32_t count, std::uint32_t max_count);

// Points outside the square or not finite are not counted; a point on the
// square's edge counts in the edge cell.
DensityGrid bin_cases(std::span<const Point> cases, double half_width, int cells);

}  // namespace voran::plot

// double_angle_plot: one double-angle plot of a quantity: rings and
// meridian spokes, the cases (dots, or a density above 200,000 cases), the
// 95 % convex polygon, both 95 % ellipses, the centroid with its label, the
// title and the legend.
//
// Needs: figures, polar_geometry, density, labels, label_placement, lettering,
// style, number_text, cairo.
#pragma once

#include <cairo.h>

#include "series/plot/figures.h"
#include "series/plot/polar_geometry.h"

namespace voran::plot {

// The layout the plot of these figures uses on a picture of this size.
PolarLayout double_angle_layout(const DoubleAngleFigures& figures, int width = 1200,
                                int height = 1200);

// Draws the whole picture on cr, whose user space is layout.width x
// layout.height pixels.
void draw_double_angle(cairo_t* cr, const DoubleAngleFigures& figures, const PolarLayout& layout);

// The radius in pixels of one case's dot on a plot of `cases` cases.
double dot_radius(std::size_t cases, double unit);

// Cells a side of the density grid: ten cells to a ring's step, so that a
// cell is a round fraction of a dioptre.
inline int density_cells(const RingScale& scale) { return 20 * scale.rings; }

}  // namespace voran::plot

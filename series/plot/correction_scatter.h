// correction_scatter: the magnitude of the target induced astigmatism (x)
// against that of the surgically induced one (y), a dot per case (a density
// above 200,000 cases), with the line of perfect correction y = x. Both axes
// start at 0 and share one scale, so that the line runs at 45 degrees:
// cases above it were overcorrected, below it undercorrected.
//
// Needs: figures, polar_geometry (the scale's steps), density, labels,
// lettering, style, number_text, cairo.
#pragma once

#include <cairo.h>

#include "series/plot/figures.h"
#include "series/plot/polar_geometry.h"

namespace voran::plot {

// The square plot area and its scale: 0 D at its bottom left corner,
// scale.outer() D at its right and top edges.
struct ScatterLayout {
  int width = 1200;
  int height = 1200;
  double unit = 1;
  RingScale scale;
  double left = 0, bottom = 0, side = 0;  // pixels
  double pixels_per_dioptre() const { return side / scale.outer(); }
};

// The scale shows the largest |TIA| or |SIA| of the cases (steps as the
// double-angle plot's rings); points that are not finite are left out.
ScatterLayout correction_layout(const CorrectionFigures& figures, int width = 1200, int height = 1200);

// The pixel of a case: x = |TIA|, y = |SIA|, upwards.
Pixel scatter_pixel(const ScatterLayout& layout, Point magnitudes);

void draw_correction(cairo_t* cr, const CorrectionFigures& figures, const ScatterLayout& layout);

}  // namespace voran::plot

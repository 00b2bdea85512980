// polar_geometry: where a double-angle plot puts things. The ring scale is
// chosen from the data's reach, and every point of the plane maps to one
// pixel position, so that tests can predict where a figure is drawn.
//
// Needs: figures.
#pragma once

#include "series/plot/figures.h"

namespace voran::plot {

// Concentric rings every `step` dioptres; the outermost at step * rings.
struct RingScale {
  double step = 0.25;
  int rings = 4;
  double outer() const { return step * rings; }
};

// The finest step of 0.25, 0.5, 1, 2, 5, 10, 20 or 50 D that shows `reach`
// within eight rings, with at least four rings. A reach that is not a
// positive finite number gives four rings of 0.25 D.
RingScale choose_ring_scale(double reach);

// The largest distance from the origin among the cases and the centroid;
// points that are not finite are left out. The ellipses and the polygon do
// not widen the scale (a small series' ellipses can be many times its
// spread); they are clipped to the plot instead.
double reach_of(const DoubleAngleFigures& figures);

// A position in the picture, in pixels: x to the right, y downwards.
struct Pixel {
  double x = 0;
  double y = 0;
};

// The parts of a double-angle picture. Lengths scale with the picture's
// smaller side; 1200 x 1200 is the reference.
struct PolarLayout {
  int width = 1200;
  int height = 1200;
  double unit = 1;           // pixels per reference pixel
  double title_bottom = 0;   // the title band ends here
  double legend_top = 0;     // the legend band starts here
  double centre_x = 0;       // the origin of the plane
  double centre_y = 0;
  double radius = 0;         // pixels from the origin to the outer ring
  RingScale scale;
  double pixels_per_dioptre() const { return radius / scale.outer(); }
};

PolarLayout polar_layout(RingScale scale, int width = 1200, int height = 1200);

// The pixel of a point of the plane: +x to the right, +y upwards, so the
// meridians 0, 45, 90 and 135 degrees lie right, top, left and bottom.
Pixel to_pixel(const PolarLayout& layout, Point point);

}  // namespace voran::plot

// label_placement: where the centroid's label goes. It must hide neither the
// marker nor the confidence ellipse, stay between the title and the legend,
// and never cover or crowd a ring's or a spoke's label (two letters' width
// apart at least, so that two labels never read as one): of the places
// beside the ellipse (above, below, right, left) the first that is free wins;
// when none is, the label stays above and the labels it would crowd are left
// out.
//
// Needs: lettering (Across, Down), polar_geometry (PolarLayout, Pixel).
#pragma once

#include <vector>

#include "series/plot/lettering.h"
#include "series/plot/polar_geometry.h"

namespace voran::plot {

// A box of the picture in pixels: left <= right, top <= bottom.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

bool overlaps(const Box& a, const Box& b);

// The box a line of text of this advance width and size covers when
// draw_text anchors it at (x, y), halo included.
Box text_box(double x, double y, Across across, Down down, double width, double size);

// A label's anchor as draw_text takes it.
struct Anchor {
  double x = 0;
  double y = 0;
  Across across = Across::centre;
  Down down = Down::baseline;
};

struct CentroidLabelPlace {
  Anchor anchor;
  Box box;
  std::vector<bool> hidden;  // per obstacle: left out because the label covers it
};

// Places a label of the given width and size beside the centroid's marker at
// `centroid`, clear of the figure around it (`reach_x`, `reach_y`: half the
// width and height of the marker or the confidence ellipse, in pixels) and
// of each obstacle.
CentroidLabelPlace place_centroid_label(const PolarLayout& layout, Pixel centroid, double reach_x, double reach_y,
                                        double width, double size, const std::vector<Box>& obstacles);

}  // namespace voran::plot

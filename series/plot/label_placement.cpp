// label_placement: the centroid label's place among the other labels.
#include "series/plot/label_placement.h"

#include <algorithm>
#include <array>

namespace voran::plot {

namespace {

// DejaVu Sans stands 0.93 em above its baseline and 0.24 em below; the
// capitals 0.73 em (draw_text centres them on a middle anchor).
constexpr double ascent = 0.93;
constexpr double descent = 0.24;
constexpr double capitals = 0.73;
// The halo's stroke is a fifth of the size wide: half of it lies outside.
constexpr double halo = 0.1;

// Labels side by side on one row read as one: the centroid's keeps two
// letters' width clear of the others across, and a little down.
constexpr double clearance_across = 2.0;
constexpr double clearance_down = 0.3;

bool crowds(const Box& label, const Box& other, double size) {
  const Box wider{label.left - clearance_across * size, label.top - clearance_down * size,
                  label.right + clearance_across * size, label.bottom + clearance_down * size};
  return overlaps(wider, other);
}

bool inside(const Box& box, const PolarLayout& layout) {
  return box.left >= 0 && box.right <= layout.width && box.top > layout.title_bottom &&
         box.bottom < layout.legend_top;
}

}  // namespace

bool overlaps(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box text_box(double x, double y, Across across, Down down, double width, double size) {
  double left = x;
  if (across == Across::centre) left -= width / 2;
  if (across == Across::right) left -= width;
  double baseline = y;
  if (down == Down::top) baseline += ascent * size;
  if (down == Down::middle) baseline += capitals * size / 2;
  const double margin = halo * size;
  return {left - margin, baseline - ascent * size - margin, left + width + margin, baseline + descent * size + margin};
}

CentroidLabelPlace place_centroid_label(const PolarLayout& layout, Pixel centroid, double reach_x, double reach_y,
                                        double width, double size, const std::vector<Box>& obstacles) {
  const double gap = 10 * layout.unit;
  // Centred labels slide sideways to stay on the picture.
  const double x = std::clamp(centroid.x, width / 2 + gap, layout.width - width / 2 - gap);
  // Each place keeps the whole box, descenders and halo included, a gap away
  // from the figure.
  const double halo_width = halo * size;
  const std::array<Anchor, 4> candidates{{
      {x, centroid.y - reach_y - gap - (descent + halo) * size, Across::centre, Down::baseline},
      {x, centroid.y + reach_y + gap + halo_width, Across::centre, Down::top},
      {centroid.x + reach_x + gap + halo_width, centroid.y, Across::left, Down::middle},
      {centroid.x - reach_x - gap - halo_width, centroid.y, Across::right, Down::middle},
  }};
  CentroidLabelPlace place;
  place.hidden.assign(obstacles.size(), false);
  bool have_fallback = false;
  for (const Anchor& anchor : candidates) {
    const Box box = text_box(anchor.x, anchor.y, anchor.across, anchor.down, width, size);
    if (!inside(box, layout)) continue;
    if (!have_fallback) {
      place.anchor = anchor;
      place.box = box;
      have_fallback = true;
    }
    if (std::none_of(obstacles.begin(), obstacles.end(), [&](const Box& o) { return crowds(box, o, size); })) {
      place.anchor = anchor;
      place.box = box;
      return place;
    }
  }
  if (!have_fallback) {
    // No room beside the figure at all (an ellipse far wider than the plot):
    // above it, clipped like the figures.
    place.anchor = candidates[0];
    place.box = text_box(place.anchor.x, place.anchor.y, place.anchor.across, place.anchor.down, width, size);
  }
  for (std::size_t i = 0; i < obstacles.size(); ++i) place.hidden[i] = crowds(place.box, obstacles[i], size);
  return place;
}

}  // namespace voran::plot

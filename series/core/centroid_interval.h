// centroid_interval: 95 % intervals of a centroid's magnitude and meridian
// from its 95 % confidence ellipse in the double-angle plane. The ellipse
// (filled) is the region of plausible centroids, so the intervals are the
// ranges over it:
//   - magnitude: from the nearest point of the ellipse to zero (0 when the
//     ellipse holds zero) to the farthest;
//   - meridian: half the double angles between the two tangents from zero
//     to the ellipse. When the ellipse holds zero every meridian is
//     plausible and the meridian interval is not computed.
// The nearest and farthest points are the roots of the ellipse's
// Lagrange condition outside its poles (plus the axis points where the
// centroid lies on an axis), solved to full precision; the tangents come
// from the dual conic in closed form.
//
// Needs: statistic_values, summary (Vec2, Ellipse, VectorSummary);
// Boost.Math (root finding).
#pragma once

#include "series/core/statistic_values.h"
#include "series/core/summary.h"

namespace voran::series {

// Meridians in degrees [0, 180), from `from` counter-clockwise to `to`
// (through 180 when from > to, e.g. 170 to 10).
struct MeridianRange {
  double from = 0;
  double to = 0;
};

struct CentroidInterval {
  Interval magnitude;
  Computed<MeridianRange> meridian = NotComputed::ellipse_holds_origin;
};

// From the centroid and its confidence ellipse (semi-axes in dioptres, the
// major axis's direction in degrees in the double-angle plane).
CentroidInterval centroid_interval(Vec2 centroid, const Ellipse& confidence);

// From a summary's centroid and confidence ellipse; not computed (too few
// cases) where the summary has no ellipse (fewer than 3 cases).
Computed<CentroidInterval> centroid_interval(const VectorSummary& summary);

}  // namespace voran::series

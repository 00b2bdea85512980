#include "series/plot/polar_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "picture_probe.h"

namespace voran::plot {
namespace {

TEST(RingScale, FinestStepThatShowsTheReachInFourToEightRings) {
  struct Row {
    double reach;
    double step;
    int rings;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Row& row : std::vector<Row>{{0.3, 0.25, 4},
                                         {1.0, 0.25, 4},
                                         {1.01, 0.25, 5},
                                         {2.0, 0.25, 8},
                                         {2.01, 0.5, 5},
                                         {4.0, 0.5, 8},
                                         {4.2, 1, 5},
                                         {8.0, 1, 8},
                                         {9.5, 2, 5},
                                         {30, 5, 6},
                                         {0, 0.25, 4},
                                         {-1, 0.25, 4},
                                         {nan, 0.25, 4},
                                         {inf, 0.25, 4}}) {
    const RingScale scale = choose_ring_scale(row.reach);
    EXPECT_EQ(scale.step, row.step) << "reach " << row.reach;
    EXPECT_EQ(scale.rings, row.rings) << "reach " << row.reach;
    if (std::isfinite(row.reach)) {
      EXPECT_GE(scale.outer(), row.reach);
    }
  }
}

TEST(RingScale, ReachCoversCasesAndCentroidAndSkipsWhatIsNotFinite) {
  const std::vector<Point> cases = {{0.3, -0.4}, {std::numeric_limits<double>::infinity(), 0}, {-0.1, 0}};
  DoubleAngleFigures figures;
  figures.cases = cases;
  figures.centroid = {0, 0.2};
  EXPECT_DOUBLE_EQ(reach_of(figures), 0.5);
  figures.centroid = {0, -0.7};
  EXPECT_DOUBLE_EQ(reach_of(figures), 0.7);
}

TEST(PolarLayout, MeridiansLieRightTopLeftBottomAndTheOuterRingAtTheRadius) {
  const PolarLayout layout = polar_layout({0.5, 6});
  EXPECT_DOUBLE_EQ(layout.pixels_per_dioptre() * 3.0, layout.radius);
  struct Row {
    double meridian;
    double dx, dy;  // unit direction in pixels
  };
  for (const Row& row : std::vector<Row>{{0, 1, 0}, {45, 0, -1}, {90, -1, 0}, {135, 0, 1}}) {
    const Pixel p = to_pixel(layout, test::at_meridian(3.0, row.meridian));
    EXPECT_NEAR(p.x, layout.centre_x + row.dx * layout.radius, 1e-9) << row.meridian;
    EXPECT_NEAR(p.y, layout.centre_y + row.dy * layout.radius, 1e-9) << row.meridian;
  }
  // The plot sits between the title and the legend and inside the picture.
  EXPECT_LT(layout.title_bottom, layout.centre_y - layout.radius);
  EXPECT_GT(layout.legend_top, layout.centre_y + layout.radius);
  EXPECT_GT(layout.centre_x - layout.radius, 0);
}

}  // namespace
}  // namespace voran::plot

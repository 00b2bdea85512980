// The angle of error's histogram: 36 bins of 5 degrees from -90 to 90, each
// bar as high as its percent on a scale that reaches the fullest bin.
#include "series/plot/angle_histogram.h"

#include <gtest/gtest.h>

#include "picture_probe.h"
#include "series/plot/picture_file.h"
#include "series/plot/style.h"

namespace voran::plot {
namespace {

TEST(AngleHistogram, TheScaleReachesTheFullestBin) {
  const struct {
    double fullest, top, step;
  } table[] = {{0, 10, 2}, {10, 10, 2}, {10.5, 20, 5}, {22, 25, 5}, {40, 50, 10}, {50.1, 100, 20}, {100, 100, 20}};
  for (const auto& c : table) {
    AngleHistogramFigures figures;
    figures.percent[20] = c.fullest;
    EXPECT_EQ(histogram_scale_top(figures), c.top) << c.fullest;
    EXPECT_EQ(histogram_scale_step(c.top), c.step) << c.top;
  }
}

TEST(AngleHistogram, EachBinsBarStandsInItsFiveDegreesAsHighAsItsPercent) {
  AngleHistogramFigures figures;
  figures.basis = Basis::corneal;
  figures.group = "all cases";
  figures.n = 5;
  figures.left_out = 1;
  figures.percent[0] = 20;   // (-90, -85]
  figures.percent[18] = 40;  // (0, 5]
  figures.percent[35] = 40;  // (85, 90]
  const BarLayout layout = angle_histogram_layout(figures);
  // The 1600 x 1200 chart's plot area: x 140 to 1550, 0 % at y 1060, the
  // scale's top (50 %) at y 250.
  EXPECT_EQ(layout.scale_top, 50);
  EXPECT_DOUBLE_EQ(angle_x(layout, -90), 140);
  EXPECT_DOUBLE_EQ(angle_x(layout, 0), 845);
  EXPECT_DOUBLE_EQ(angle_x(layout, 90), 1550);
  EXPECT_DOUBLE_EQ(percent_y(layout, 40), 1060 - 0.8 * 810);

  const auto path = test::fresh_folder("angle_histogram") / "all-corneal-angle-of-error.png";
  write_angle_histogram(figures, Format::png, test::OutFile(path));
  const test::PngProbe png(path);
  ASSERT_TRUE(png.ok());
  for (int bin = 0; bin < angle_bins; ++bin) {
    const Rect bar = bar_rect(layout, bin, 0, figures.percent[bin]);
    // Within its bin's edges on the axis.
    EXPECT_GE(bar.x, angle_x(layout, -90 + 5 * bin)) << bin;
    EXPECT_LE(bar.x + bar.width, angle_x(layout, -85 + 5 * bin)) << bin;
    const double x = bar.x + bar.width / 2;
    if (figures.percent[bin] == 0) {
      EXPECT_FALSE(test::same(png.at(x, layout.bottom - 4), bar_colours[0], 60)) << "a bar in empty bin " << bin;
      continue;
    }
    EXPECT_TRUE(test::same(png.at(x, bar.y + 2), bar_colours[0])) << "bin " << bin << " too low";
    EXPECT_FALSE(test::same(png.at(x, bar.y - 2), bar_colours[0], 60)) << "bin " << bin << " too high";
  }
}

}  // namespace
}  // namespace voran::plot

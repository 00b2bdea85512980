// The TIA-against-SIA scatter: equal scales from 0, the line of perfect
// correction through the corners, each case where its magnitudes put it.
// The expected pixels are worked out by hand for the 1200 x 1200 picture:
// the plot square is 860 pixels a side, its bottom left corner at (195, 1050).
#include "series/plot/correction_scatter.h"

#include <gtest/gtest.h>

#include <vector>

#include "picture_probe.h"
#include "series/plot/density.h"
#include "series/plot/picture_file.h"
#include "series/plot/style.h"

namespace voran::plot {
namespace {

bool bluish(test::Rgb pixel) { return pixel.b > pixel.r + 40; }

TEST(CorrectionScatter, CasesLieByTheirMagnitudesAndThePerfectLineRunsCornerToCorner) {
  // 2 D at most: eight steps of 0.25 D, so 2 D is the square's far edge.
  const std::vector<Point> cases = {{2, 2}, {1, 0.5}, {0.5, 1.5}};
  CorrectionFigures figures;
  figures.basis = Basis::refractive;
  figures.group = "eye = OD";
  figures.n = cases.size();
  figures.cases = cases;
  const ScatterLayout layout = correction_layout(figures);
  EXPECT_DOUBLE_EQ(layout.scale.outer(), 2);

  struct Expected {
    Point magnitudes;
    double x, y;
  };
  const Expected table[] = {{{2, 2}, 1055, 190},    // on the line: the top right corner
                            {{1, 0.5}, 625, 835},   // undercorrected: below the line
                            {{0.5, 1.5}, 410, 405}, // overcorrected: above it
                            {{0, 0}, 195, 1050}};
  for (const Expected& e : table) {
    const Pixel at = scatter_pixel(layout, e.magnitudes);
    EXPECT_NEAR(at.x, e.x, 1e-9) << e.magnitudes.x << ", " << e.magnitudes.y;
    EXPECT_NEAR(at.y, e.y, 1e-9) << e.magnitudes.x << ", " << e.magnitudes.y;
  }

  const auto path = test::fresh_folder("correction") / "eye-OD-refractive-tia-sia.png";
  write_correction(figures, Format::png, test::OutFile(path));
  const test::PngProbe png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 1200);
  EXPECT_TRUE(bluish(png.at(625, 835 - 3))) << "no dot below the line";
  EXPECT_TRUE(bluish(png.at(410 + 3, 405))) << "no dot above the line";
  EXPECT_FALSE(bluish(png.at(625, 835 - 30))) << "a dot where there is no case";
  // The line y = x: at 1 D and at 0.25 D, and nothing of its colour off it.
  EXPECT_TRUE(test::same(png.at(625, 620), perfect_correction_colour, 30));
  EXPECT_TRUE(test::same(png.at(302.5, 942.5), perfect_correction_colour, 30));
  EXPECT_FALSE(test::same(png.at(625, 650), perfect_correction_colour, 60));
}

TEST(CorrectionScatter, TheLargerMagnitudeSetsOneScaleForBothAxes) {
  // |SIA| 3 D with |TIA| at most 0.5 D: both axes run to 3 D, in steps of 0.5 D.
  const std::vector<Point> cases = {{0.5, 3}, {0.25, 0.25}};
  CorrectionFigures figures;
  figures.cases = cases;
  figures.n = cases.size();
  const ScatterLayout layout = correction_layout(figures);
  EXPECT_DOUBLE_EQ(layout.scale.step, 0.5);
  EXPECT_DOUBLE_EQ(layout.scale.outer(), 3);
  const Pixel at = scatter_pixel(layout, {0.5, 3});
  EXPECT_NEAR(at.x, 195 + 860.0 / 6, 1e-9);
  EXPECT_NEAR(at.y, 190, 1e-9);
}

TEST(CorrectionScatter, AboveTwoHundredThousandCasesTheFullestCellIsDarkest) {
  // Every case at |TIA| 0.6125, |SIA| 0.3125 (the middle of a cell of
  // 0.025 D) on a 1 D square: one dark cell there, nothing at its mirror
  // image across the line.
  const std::vector<Point> cases(density_threshold + 1, Point{0.6125, 0.3125});
  CorrectionFigures figures;
  figures.cases = cases;
  figures.n = cases.size();
  const ScatterLayout layout = correction_layout(figures);
  ASSERT_DOUBLE_EQ(layout.scale.outer(), 1);
  const auto path = test::fresh_folder("correction_density") / "all-corneal-tia-sia.png";
  write_correction(figures, Format::png, test::OutFile(path));
  const test::PngProbe png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_TRUE(test::same(png.at(195 + 0.6125 * 860, 1050 - 0.3125 * 860), density_dark, 2));
  EXPECT_TRUE(test::same(png.at(195 + 0.3125 * 860, 1050 - 0.6125 * 860), background, 2));
}

}  // namespace
}  // namespace voran::plot

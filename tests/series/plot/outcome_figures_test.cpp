// The outcome pictures' figures: which 5-degree bin an angle of error falls
// in (bins closed on the right, as the range (-90, 90] is), the shares of
// the bins, and the scatter's points.
#include "series/plot/outcome_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace voran::series {
namespace {

TEST(OutcomeFigures, AnAngleOnABinsEdgeGoesToTheBinBelowIt) {
  // Worked by hand: bin i is (-90 + 5i, -85 + 5i].
  const struct {
    double degrees;
    std::optional<int> bin;
  } table[] = {{-90 + 1e-9, 0}, {-85, 0},  {-84.999, 1}, {-0.5, 17},  {0, 17},
               {1e-9, 18},      {5, 18},   {5.001, 19},  {89.999, 35}, {90, 35},
               {-90, 35},  // the same direction as 90
               {90.5, std::nullopt},      {-91, std::nullopt},
               {std::numeric_limits<double>::quiet_NaN(), std::nullopt}};
  for (const auto& c : table) EXPECT_EQ(angle_bin(c.degrees), c.bin) << c.degrees;
}

TEST(OutcomeFigures, HistogramSharesAreOfTheCasesWithAnAngleAndTheRestAreLeftOut) {
  BasisSummary basis;
  basis.n = 5;  // one case with a zero TIA has no angle of error
  basis.angles_of_error = {-85, 0, 5, 5};
  basis.magnitudes = {{2, 1.5}, {1, 1}, {0.5, 0.75}, {0.5, 0.25}, {0, 0.5}};
  const plot::AngleHistogramFigures histogram = angle_histogram_figures(basis, plot::Basis::refractive, "all cases");
  EXPECT_EQ(histogram.n, 4u);
  EXPECT_EQ(histogram.left_out, 1u);
  double total = 0;
  for (int bin = 0; bin < plot::angle_bins; ++bin) total += histogram.percent[bin];
  EXPECT_DOUBLE_EQ(total, 100);
  EXPECT_DOUBLE_EQ(histogram.percent[0], 25);
  EXPECT_DOUBLE_EQ(histogram.percent[17], 25);
  EXPECT_DOUBLE_EQ(histogram.percent[18], 50);

  std::vector<plot::Point> cases;
  const plot::CorrectionFigures scatter = correction_figures(basis, plot::Basis::refractive, "all cases", cases);
  EXPECT_EQ(scatter.n, 5u);
  ASSERT_EQ(scatter.cases.size(), 5u);
  EXPECT_DOUBLE_EQ(scatter.cases[0].x, 2);  // |TIA| across
  EXPECT_DOUBLE_EQ(scatter.cases[0].y, 1.5);
}

}  // namespace
}  // namespace voran::series

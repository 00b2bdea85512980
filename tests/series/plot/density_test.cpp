#include "series/plot/density.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace voran::plot {
namespace {

TEST(Density, DrawnAboveTwoHundredThousandCases) {
  EXPECT_FALSE(draws_density(200000));
  EXPECT_TRUE(draws_density(200001));
}

TEST(Density, CountsEachCaseInTheCellThatHoldsIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A 4 x 4 grid over [-1, 1]^2: cells of 0.5 D, row 0 at the top.
  const std::vector<Point> cases = {
      {-0.9, 0.9},  {-0.9, 0.9}, {-0.6, 0.6},  // top left, three times
      {1.0, -1.0},                             // the bottom right corner itself
      {0.0, 0.0},                              // the origin: column 2, row 2
      {0.1, 0.6},                              // column 2, row 0
      {1.5, 0},     {0, -1.01}, {nan, 0},      // outside or not a number
  };
  const DensityGrid grid = bin_cases(cases, 1.0, 4);
  EXPECT_DOUBLE_EQ(grid.cell_size(), 0.5);
  EXPECT_EQ(grid.at(0, 0), 3u);
  EXPECT_EQ(grid.at(3, 3), 1u);
  EXPECT_EQ(grid.at(2, 2), 1u);
  EXPECT_EQ(grid.at(2, 0), 1u);
  EXPECT_EQ(grid.max_count, 3u);
  EXPECT_EQ(grid.counted, 6u);
  std::uint64_t total = 0;
  for (std::uint32_t count : grid.counts) total += count;
  EXPECT_EQ(total, 6u);
}

}  // namespace
}  // namespace voran::plot

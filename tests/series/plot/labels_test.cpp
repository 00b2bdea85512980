#include "series/plot/labels.h"

#include <gtest/gtest.h>

namespace voran::plot {
namespace {

TEST(Labels, CentroidToTheHundredthDioptreAndTheDegree) {
  EXPECT_EQ(centroid_label(0.4749, 89.4), "0.47 D @ 89\u00B0");
  EXPECT_EQ(centroid_label(0.476, 89.6), "0.48 D @ 90\u00B0");
  // A meridian just under 180 rounds to the same meridian as 0.
  EXPECT_EQ(centroid_label(1.2, 179.7), "1.20 D @ 0\u00B0");
  // A figure that rounds to zero shows no sign.
  EXPECT_EQ(centroid_label(0.004, 179.6), "0.00 D @ 0\u00B0");
  EXPECT_EQ(percent_label(-0.01), "0.0");
}

TEST(Labels, RingsCountsAndSpokes) {
  EXPECT_EQ(ring_label(0.5, 0.25), "0.50 D");
  EXPECT_EQ(ring_label(1.5, 0.5), "1.5 D");
  EXPECT_EQ(ring_label(4, 1), "4 D");
  EXPECT_EQ(count_text(0), "0");
  EXPECT_EQ(count_text(999), "999");
  EXPECT_EQ(count_text(1000), "1,000");
  EXPECT_EQ(count_text(1234567), "1,234,567");
  EXPECT_EQ(spoke_labels(Quantity::sia)[0], "0\u00B0");
  EXPECT_EQ(spoke_labels(Quantity::wound_sia)[0], "wound");
  EXPECT_EQ(spoke_labels(Quantity::wound_sia)[2], "90\u00B0");
}

}  // namespace
}  // namespace voran::plot

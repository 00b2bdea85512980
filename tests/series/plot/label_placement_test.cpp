// The centroid's label: beside its figure, on the picture, between the title
// and the legend, and never over another label.
#include "series/plot/label_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace voran::plot {
namespace {

struct Placement {
  const char* name;
  Pixel centroid;
  std::vector<Box> obstacles;
  Across across;  // where the label went: centred above or below, right, left
  Down down;
  std::vector<bool> hidden;
};

TEST(LabelPlacement, TheFirstFreePlaceBesideTheFigureWins) {
  const PolarLayout layout = polar_layout({0.25, 4});
  const double width = 200, size = 30, reach = 20;
  const double cx = layout.centre_x, cy = layout.centre_y;
  // A ring label as the plot places them: right of the upper spoke.
  const Box ring_above = text_box(cx + 8, cy - 60, Across::left, Down::top, 80, 22);
  const Box ring_below = text_box(cx + 8, cy + 40, Across::left, Down::top, 80, 22);
  const Box right_of = {cx + 30, cy - 20, cx + 300, cy + 20};
  const Box left_of = {cx - 300, cy - 20, cx - 30, cy + 20};
  const Placement cases[] = {
      {"nothing near: above", {cx, cy}, {}, Across::centre, Down::baseline, {}},
      {"a ring label above: below", {cx, cy}, {ring_above}, Across::centre, Down::top, {false}},
      // Not covered, but on its row a letter's width or so away: the two
      // would read as one.
      {"a label just beside it: below", {cx, cy}, {{cx + 150, cy - 65, cx + 230, cy - 40}}, Across::centre, Down::top,
       {false}},
      {"above and below taken: right", {cx, cy}, {ring_above, ring_below}, Across::left, Down::middle, {false, false}},
      {"only the left is free", {cx, cy}, {ring_above, ring_below, right_of}, Across::right, Down::middle,
       {false, false, false}},
      {"nothing free: above, over the ring label it hides", {cx, cy}, {ring_above, ring_below, right_of, left_of},
       Across::centre, Down::baseline, {true, false, false, false}},
      {"no room under the title: below", {cx, layout.title_bottom + 30}, {}, Across::centre, Down::top, {}},
      {"under the title, a ring label below: right",
       {cx, layout.title_bottom + 30},
       {{cx - 150, layout.title_bottom + 65, cx + 150, layout.title_bottom + 100}},
       Across::left,
       Down::middle,
       {false}},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    const CentroidLabelPlace place = place_centroid_label(layout, c.centroid, reach, reach, width, size, c.obstacles);
    EXPECT_EQ(place.anchor.across, c.across);
    EXPECT_EQ(place.anchor.down, c.down);
    EXPECT_EQ(place.hidden, c.hidden);
    // The box is the text's, on the picture, clear of the figure and of
    // every label left shown.
    const Box expected = text_box(place.anchor.x, place.anchor.y, place.anchor.across, place.anchor.down, width, size);
    EXPECT_EQ(place.box.left, expected.left);
    EXPECT_EQ(place.box.top, expected.top);
    EXPECT_GE(place.box.left, 0);
    EXPECT_LE(place.box.right, layout.width);
    EXPECT_GT(place.box.top, layout.title_bottom);
    EXPECT_LT(place.box.bottom, layout.legend_top);
    const Box figure = {c.centroid.x - reach, c.centroid.y - reach, c.centroid.x + reach, c.centroid.y + reach};
    EXPECT_FALSE(overlaps(place.box, figure));
    for (std::size_t i = 0; i < c.obstacles.size(); ++i) {
      EXPECT_TRUE(place.hidden[i] || !overlaps(place.box, c.obstacles[i])) << "obstacle " << i;
    }
  }
}

TEST(LabelPlacement, ACentredLabelSlidesToStayOnThePicture) {
  const PolarLayout layout = polar_layout({0.25, 4});
  const CentroidLabelPlace place =
      place_centroid_label(layout, {layout.centre_x - layout.radius, layout.centre_y}, 10, 10, 400, 30, {});
  EXPECT_GE(place.box.left, 0);
  EXPECT_GT(place.anchor.x, layout.centre_x - layout.radius);
}

TEST(LabelPlacement, BoxesOverlapOnlyWhenTheyShareArea) {
  const Box a{0, 0, 10, 10};
  EXPECT_TRUE(overlaps(a, {5, 5, 15, 15}));
  EXPECT_TRUE(overlaps(a, {2, 2, 3, 3}));
  EXPECT_FALSE(overlaps(a, {10, 0, 20, 10}));  // edges touching
  EXPECT_FALSE(overlaps(a, {0, 11, 10, 20}));
}

}  // namespace
}  // namespace voran::plot

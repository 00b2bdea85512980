#include "console/frame/window_centring.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(WindowCentringTest, ClientAreaCentredWithTheFrameAroundIt) {
  const platform::Rect desktop{0, 0, 1920, 1080};
  // The window manager's frame: 8 on each side, a 31-pixel title bar on top.
  const platform::Rect window{100, 50, 100 + 870 + 16, 50 + 600 + 39};
  const platform::Rect client{0, 0, 870, 600};
  WindowPoint corner = centred_window_position(desktop, window, client, 870, 600);
  EXPECT_EQ(corner.x, 517);  // side 8
  EXPECT_EQ(corner.y, 209);  // top 31
}

TEST(WindowCentringTest, WithoutAFrameTheWindowItselfIsCentred) {
  const platform::Rect desktop{0, 0, 1920, 1080};
  const platform::Rect window{3, 4, 3 + 870, 4 + 600};
  const platform::Rect client{0, 0, 870, 600};
  WindowPoint corner = centred_window_position(desktop, window, client, 870, 600);
  EXPECT_EQ(corner.x, 525);
  EXPECT_EQ(corner.y, 240);
  // Odd sizes: each half is truncated on its own.
  corner = centred_window_position(platform::Rect{0, 0, 1025, 769}, window, client, 641, 401);
  EXPECT_EQ(corner.x, 512 - 320);
  EXPECT_EQ(corner.y, 384 - 200);
  // A page larger than the desktop goes partly off its top left.
  corner = centred_window_position(platform::Rect{0, 0, 800, 600}, window, client, 870, 700);
  EXPECT_EQ(corner.x, -35);
  EXPECT_EQ(corner.y, -50);
}

}  // namespace
}  // namespace voran

/*
 * Checks sampled entries of vga_palette against fixed colours, and that every entry has 0xFF in
 * its top byte. Then checks what default_palette gives for modes 2, 11 and 1, and that modes 13
 * and 0 return vga_palette itself rather than an equal table.
 */
#include "console/screen/palettes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace voran {
namespace {

TEST(Palettes, VgaStartUpColours) {
  struct Entry {
    int index;
    std::uint32_t colour;
  };
  const Entry entries[] = {
      {0, 0xFF000000}, {1, 0xFF0000AA}, {6, 0xFFAA5500}, {7, 0xFFAAAAAA}, {8, 0xFF555555},
      {9, 0xFF5555FF}, {15, 0xFFFFFFFF}, {16, 0xFF000000}, {17, 0xFF141414}, {31, 0xFFFFFFFF},
      {32, 0xFF0000FF}, {33, 0xFF4100FF}, {36, 0xFFFF00FF}, {40, 0xFFFF0000}, {44, 0xFFFFFF00},
      {48, 0xFF00FF00}, {52, 0xFF00FFFF}, {55, 0xFF0041FF}, {56, 0xFF7D7DFF}, {104, 0xFF000071},
      {176, 0xFF000041}, {247, 0xFF2C3041}, {248, 0xFF000000}, {255, 0xFF000000},
  };
  // Streaming the index names the failing entry in the failure message.
  for (const Entry& e : entries) EXPECT_EQ(vga_palette[e.index], e.colour) << e.index;
  EXPECT_TRUE(std::all_of(vga_palette.begin(), vga_palette.end(), [](std::uint32_t c) { return c >> 24 == 0xFF; }));
}

TEST(Palettes, FewColourModesSeeTheirColoursFirst) {
  EXPECT_EQ(default_palette(2)[1], 0xFFFFFFFFu);
  EXPECT_EQ(default_palette(11)[1], 0xFFFFFFFFu);
  EXPECT_EQ(default_palette(1)[1], 0xFF55FFFFu);
  EXPECT_EQ(default_palette(1)[3], 0xFFFFFFFFu);
  // Comparing addresses shows the very object is returned.
  EXPECT_EQ(&default_palette(13), &vga_palette);
  EXPECT_EQ(&default_palette(0), &vga_palette);
}

}  // namespace
}  // namespace voran

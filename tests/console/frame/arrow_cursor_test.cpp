/*
 * Checks the arrow cursor's picture, held as 32 text rows, and its packing into data and mask bit
 * arrays of four bytes a row (128 bytes each), with the leftmost pixel in the highest bit. An 'X'
 * sets both bits, a '.' sets only the mask bit, and a blank or a place past the row's end sets
 * neither.
 */
#include "console/frame/arrow_cursor.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(ArrowCursorTest, PictureRows) {
  EXPECT_EQ(arrow_cursor_rows[0], "X");
  EXPECT_EQ(arrow_cursor_rows[1], "XX");
  for (int row = 2; row <= 10; ++row) {
    // Rows 2 to 10 are hollow, so row 10 is an X, nine dots and an X, eleven pixels wide.
    EXPECT_EQ(arrow_cursor_rows[row], "X" + std::string(row - 1, '.') + "X") << row;
  }
  EXPECT_EQ(arrow_cursor_rows[11], "X......XXXXX");
  EXPECT_EQ(arrow_cursor_rows[14], "X.X  X..X");
  EXPECT_EQ(arrow_cursor_rows[17], "      X..X");
  EXPECT_EQ(arrow_cursor_rows[18], arrow_cursor_rows[19]);
  EXPECT_EQ(arrow_cursor_rows[20], "        XX");
  for (int row = 21; row < 32; ++row) EXPECT_TRUE(arrow_cursor_rows[row].empty()) << row;
}

TEST(ArrowCursorTest, BitsPackedLeftmostPixelFirstFourBytesARow) {
  const CursorBits bits = arrow_cursor_bits();
  // Row 0: "X", black.
  EXPECT_EQ(bits.data[0], 0x80);
  EXPECT_EQ(bits.mask[0], 0x80);
  // Row 10: "X.........X": black at 0 and 10, white between.
  EXPECT_EQ(bits.data[40], 0x80);
  // Pixel 10 lands in the second byte at bit weight 0x20, after pixel 8 at 0x80 and pixel 9 at
  // 0x40.
  EXPECT_EQ(bits.data[41], 0x20);
  EXPECT_EQ(bits.mask[40], 0xFF);
  EXPECT_EQ(bits.mask[41], 0xE0);
  EXPECT_EQ(bits.mask[42], 0x00);
  // Row 14: "X.X  X..X": the two blanks are transparent.
  EXPECT_EQ(bits.data[56], 0xA4);  // X.X..X.. -> 1010 0100
  EXPECT_EQ(bits.mask[56], 0xE7);  // 1110 0111
  EXPECT_EQ(bits.data[57], 0x80);
  EXPECT_EQ(bits.mask[57], 0x80);
  // Row 20: "        XX".
  EXPECT_EQ(bits.data[80], 0x00);
  EXPECT_EQ(bits.data[81], 0xC0);
  EXPECT_EQ(bits.mask[81], 0xC0);
  for (int byte = 21 * 4; byte < 128; ++byte) EXPECT_EQ(bits.mask[byte], 0) << byte;
}

}  // namespace
}  // namespace voran

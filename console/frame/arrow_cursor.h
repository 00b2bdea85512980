// arrow_cursor: the mouse pointer the window starts with, a 32 x 32 arrow
// with its hot spot at the top left.
//
// Needs: SDL (cursor).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace voran {

// The picture, one text per row (rows 21 to 31 blank): "X" black, "." white,
// blank transparent.
extern const std::array<std::string_view, 32> arrow_cursor_rows;

// SDL's cursor bits: 4 bytes a row, the leftmost pixel in the most
// significant bit; data set for black, mask set for black and white.
struct CursorBits {
  std::array<std::uint8_t, 128> data{};
  std::array<std::uint8_t, 128> mask{};
};
CursorBits arrow_cursor_bits();

// Main thread: makes the arrow and makes it current (start-up).
void create_arrow_cursor();
// Main thread: frees it (end path).
void free_arrow_cursor();

}  // namespace voran

#include "console/frame/arrow_cursor.h"

#include <SDL.h>

namespace voran {

// clang-format off
const std::array<std::string_view, 32> arrow_cursor_rows = {
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       X..X",
    "       X..X",
    "        XX",
};
// clang-format on

CursorBits arrow_cursor_bits() {
  CursorBits bits;
  for (std::size_t row = 0; row < arrow_cursor_rows.size(); ++row) {
    const std::string_view picture = arrow_cursor_rows[row];
    for (std::size_t column = 0; column < picture.size() && column < 32; ++column) {
      const std::size_t byte = row * 4 + column / 8;
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (column % 8));
      if (picture[column] == 'X') bits.data[byte] |= bit;
      if (picture[column] == 'X' || picture[column] == '.') bits.mask[byte] |= bit;
    }
  }
  return bits;
}

namespace {
SDL_Cursor* arrow = nullptr;
}

void create_arrow_cursor() {
  CursorBits bits = arrow_cursor_bits();
  arrow = SDL_CreateCursor(bits.data.data(), bits.mask.data(), 32, 32, 0, 0);
  if (arrow != nullptr) SDL_SetCursor(arrow);
}

void free_arrow_cursor() {
  if (arrow != nullptr) SDL_FreeCursor(arrow);
  arrow = nullptr;
}

}  // namespace voran

/*
 * Checks that the embedded window icon is a BMP file that SDL can load as a 32 by 32 image with
 * 8-bit palette indices and 256 palette colours. It then samples the palette colour at three pixel
 * positions to check the picture.
 */
#include "console/frame/window_icon.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(WindowIconTest, A32By32BitmapOf256ColoursThatSdlReads) {
  // 2102 is 14 + 40 header bytes, plus 1024 for 256 four-byte palette entries, plus 1024 one-byte
  // pixels for 32 by 32.
  ASSERT_EQ(window_icon_bitmap.size(), 2102u);
  EXPECT_EQ(window_icon_bitmap[0], 'B');
  EXPECT_EQ(window_icon_bitmap[1], 'M');
  // The final argument 1 has SDL close the memory stream itself once loading ends.
  SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(window_icon_bitmap.data(), 2102), 1);
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  EXPECT_EQ(icon->w, 32);
  EXPECT_EQ(icon->h, 32);
  ASSERT_EQ(icon->format->BitsPerPixel, 8);
  ASSERT_NE(icon->format->palette, nullptr);
  EXPECT_EQ(icon->format->palette->ncolors, 256);
  auto colour = [&](int x, int y) {
    // Rows are stepped by pitch, not width, because SDL may pad each row; the byte read is a
    // palette index, not a colour.
    const std::uint8_t index = static_cast<const std::uint8_t*>(icon->pixels)[y * icon->pitch + x];
    return icon->format->palette->colors[index];
  };
  // Deep blue in the corners, a dark pupil in the middle, white sclera beside the iris.
  const SDL_Color corner = colour(0, 0);
  EXPECT_GT(corner.b, 80);
  EXPECT_LT(corner.r, 60);
  const SDL_Color pupil = colour(16, 16);
  EXPECT_LT(pupil.r + pupil.g + pupil.b, 120);
  const SDL_Color sclera = colour(4, 16);
  EXPECT_GT(sclera.r + sclera.g + sclera.b, 600);
  SDL_FreeSurface(icon);
}

}  // namespace
}  // namespace voran

/*
 * Expands the constant bit-mask glyph sets into byte-per-pixel working copies once at start-up,
 * then hands those copies to drawing code.
 */
#include "console/screen/glyphs.h"

namespace voran {

namespace {

std::uint8_t working_8x8[glyph_set_8x8_bytes];
std::uint8_t working_8x16[glyph_set_8x16_bytes];

void expand(const std::uint8_t* rows, int row_count, std::uint8_t* pixels) {
  for (int row = 0; row < row_count; ++row) {
    // Mask 0x80 >> bit picks pixels left to right; row byte 0x81 gives 255, six zeros, 255.
    for (int bit = 0; bit < 8; ++bit) pixels[row * 8 + bit] = (rows[row] & (0x80 >> bit)) ? 255 : 0;
  }
}

}  // namespace

void init_glyphs() {
  expand(glyphs_8x8, 256 * 8, working_8x8);
  expand(glyphs_8x16, 256 * 16, working_8x16);
}

std::uint8_t* glyph_pixels_8x8() { return working_8x8; }
std::uint8_t* glyph_pixels_8x16() { return working_8x16; }

}  // namespace voran

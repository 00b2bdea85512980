// glyphs: the built-in bitmap glyph sets, one glyph for each code page 437
// character byte, in an 8 x 8 and an 8 x 16 design.
//
// The constant sets (glyph_data.cpp, made by tools/gen_glyphs.py) hold one
// bit-mask byte per glyph row, 0x80 the leftmost pixel. Printing and the
// presenter draw from working copies with one byte per pixel (255 set, 0
// clear), made once at start-up by init_glyphs.
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran {

extern const std::uint8_t glyphs_8x8[256 * 8];    // glyph c: rows 8c to 8c + 7
extern const std::uint8_t glyphs_8x16[256 * 16];  // glyph c: rows 16c to 16c + 15

inline constexpr int glyph_set_8x8_bytes = 256 * 64;     // working copy sizes
inline constexpr int glyph_set_8x16_bytes = 256 * 128;

// Expands both constant sets into the working copies.
void init_glyphs();

// Working copies: glyph c of the 8 x 8 set starts at byte 64c, of the 8 x 16
// set at byte 128c; each glyph row after row from the top, 8 bytes a row.
std::uint8_t* glyph_pixels_8x8();
std::uint8_t* glyph_pixels_8x16();

}  // namespace voran

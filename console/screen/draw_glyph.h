// draw_glyph: one character drawn into the cell at the write image's text
// cursor. A text image takes the character byte and its colour attribute; a
// graphics page takes the glyph of the current font: the built-in bitmaps
// plotted in the print mode's colours, or a TrueType rendering, which on
// 32-bit pages is blended onto the page by its coverage.
//
// Needs: screen (write image), image, font_table (cells, renderer), glyphs
// (built-in bitmaps), pixels (plot_pixel).
#pragma once

#include <cstdint>

namespace voran {

// Draws one character into the cursor's cell; the cursor stays.
void draw_glyph(std::uint32_t character);

// Width in pixels of the character in the write image's font: the cell width
// of a fixed-width font, else the width of its rendering (0 when that fails).
std::int32_t glyph_advance(std::uint32_t character);

// The colour print mode 3 writes for a glyph pixel of coverage 0 (outside the
// glyph) to 255 (inside): with opaque colours the mix of foreground and
// background, with a transparent background the foreground fading out.
std::uint32_t glyph_blend_colour(std::uint32_t foreground, std::uint32_t background, std::uint32_t coverage);

// Attribute of a text cell: foreground in bits 0-3, background in 4-6, blink
// in 7.
std::uint8_t cell_attribute(std::uint32_t background, std::uint32_t foreground);

}  // namespace voran

// palettes: the default colour tables of the palette screen modes.
//
// Colours are 32-bit words, alpha in bits 24 to 31, then red, green and blue;
// every entry is opaque. The 256-colour table is the standard VGA start-up
// palette (its first 16 entries are the 16 text colours); the one- and two-bit
// modes see their few colours in the first entries of their own tables.
//
// Needs: nothing.
#pragma once

#include <array>
#include <cstdint>

namespace voran {

using Palette = std::array<std::uint32_t, 256>;

// The VGA start-up palette, 6-bit DAC levels widened to 8 bits.
extern const Palette vga_palette;

// The default palette of a palette mode (0, 1, 2, 7 to 13, 256); the VGA
// palette for any other value.
const Palette& default_palette(std::int32_t mode);

}  // namespace voran

#include "console/screen/palettes.h"

namespace voran {

namespace {

constexpr std::uint32_t widen(std::uint32_t level6) { return (level6 << 2) | (level6 >> 4); }

constexpr std::uint32_t opaque(std::uint32_t r6, std::uint32_t g6, std::uint32_t b6) {
  return 0xFF000000u | (widen(r6) << 16) | (widen(g6) << 8) | widen(b6);
}

// The 16 text colours as 6-bit DAC levels (red, green, blue).
constexpr std::uint8_t text_colours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};

// Entries 16 to 31: the grey ramp.
constexpr std::uint8_t grey_levels[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                          0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// Entries 32 to 247: nine blocks of 24 hues, by intensity (high, medium, low)
// and then saturation (high, medium, low). Each row gives the five levels a
// channel steps through, from lowest to highest.
constexpr std::uint8_t hue_block_levels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};

// Level index (0..4) of red, green and blue for hue h (0..23): blue, rising
// red to magenta, falling blue to red, rising green to yellow, falling red to
// green, rising blue to cyan, falling green back to blue.
constexpr void hue_levels(int h, int& r, int& g, int& b) {
  const int step = h % 4;
  switch (h / 4) {
    case 0: r = step; g = 0; b = 4; break;
    case 1: r = 4; g = 0; b = 4 - step; break;
    case 2: r = 4; g = step; b = 0; break;
    case 3: r = 4 - step; g = 4; b = 0; break;
    case 4: r = 0; g = 4; b = step; break;
    default: r = 0; g = 4 - step; b = 4; break;
  }
}

constexpr Palette make_vga_palette() {
  Palette p{};
  for (int i = 0; i < 16; ++i) p[i] = opaque(text_colours[i][0], text_colours[i][1], text_colours[i][2]);
  for (int i = 0; i < 16; ++i) p[16 + i] = opaque(grey_levels[i], grey_levels[i], grey_levels[i]);
  for (int block = 0; block < 9; ++block) {
    for (int h = 0; h < 24; ++h) {
      int r = 0, g = 0, b = 0;
      hue_levels(h, r, g, b);
      const auto& lv = hue_block_levels[block];
      p[32 + block * 24 + h] = opaque(lv[r], lv[g], lv[b]);
    }
  }
  for (int i = 248; i < 256; ++i) p[i] = 0xFF000000u;
  return p;
}

constexpr Palette with_first(Palette base, std::initializer_list<std::uint32_t> first) {
  int i = 0;
  for (std::uint32_t c : first) base[i++] = c;
  return base;
}

}  // namespace

constexpr Palette vga_palette_value = make_vga_palette();
const Palette vga_palette = vga_palette_value;

namespace {
// Mode 1: black, light cyan, light magenta, white; one-bit modes: black and
// white; mode 10: black and three greys.
const Palette four_colour_palette =
    with_first(vga_palette_value, {vga_palette_value[0], vga_palette_value[11], vga_palette_value[13],
                                   vga_palette_value[15]});
const Palette two_colour_palette = with_first(vga_palette_value, {vga_palette_value[0], vga_palette_value[15]});
const Palette grey_palette = with_first(vga_palette_value, {vga_palette_value[0], vga_palette_value[8],
                                                            vga_palette_value[7], vga_palette_value[15]});
}  // namespace

const Palette& default_palette(std::int32_t mode) {
  switch (mode) {
    case 1: return four_colour_palette;
    case 2:
    case 11: return two_colour_palette;
    case 10: return grey_palette;
    default: return vga_palette;
  }
}

}  // namespace voran

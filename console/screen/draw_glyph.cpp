/*
 * Draws one character at the write image's 1-based text cursor. A text image gets the character
 * byte and a packed colour attribute in its 16-bit cell. A graphics image has its cell origin
 * worked out from the cursor and the font metrics in font_table. Font handles below 32 then plot
 * the built-in bitmap glyphs, and other handles plot a RenderedGlyph from the loaded font. Pixels
 * are written through plot_pixel in the image's print mode. glyph_advance measures a character
 * with the same font and rendering choice that drawing uses.
 */
#include "console/screen/draw_glyph.h"

#include <cstdint>

#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/pixels.h"
#include "console/screen/screen.h"

namespace voran {

namespace {

// Handles from 32 up are fonts opened from files and drawn through the renderer; lower handles
// select the built-in bitmaps.
constexpr FontHandle first_loaded_font = 32;

const FontEntry& font_of(const Image& image) { return font_table[image.font]; }

// A graphics image whose font has cell width 0 is proportional, and its cursor column then counts
// pixels rather than cells.
bool is_proportional(const Image& image) { return image.is_text == 0 && font_of(image).cell_width == 0; }

// Top left pixel of the cursor's cell on a graphics image.
void cell_origin(const Image& image, int& x0, int& y0) {
  const FontEntry& font = font_of(image);
  // Column 3 in an 8-pixel fixed font starts at x 16; in a proportional font it starts at x 2.
  x0 = is_proportional(image) ? image.cursor_column - 1 : (image.cursor_column - 1) * font.cell_width;
  y0 = (image.cursor_row - 1) * font.cell_height;
}

// Print modes 1 to 3 for a glyph whose pixels are either set or not.
void plot_two_colour(const Image& image, int x, int y, bool set) {
  // Mode 1 paints only set pixels in the foreground, mode 2 only unset ones in the background, and
  // mode 3 both; any other mode draws nothing.
  switch (image.print_mode) {
    case 1:
      if (set) plot_pixel(x, y, image.foreground);
      break;
    case 2:
      if (!set) plot_pixel(x, y, image.background);
      break;
    case 3:
      plot_pixel(x, y, set ? image.foreground : image.background);
      break;
    default:
      break;
  }
}

// Nearest integer, ties to even, for 0 <= value < 2^22: adding 2^23 leaves
// no fraction bits, so the float addition itself rounds (to nearest even).
std::uint32_t round_channel(float value) {
  // 127.5 becomes 8388735.5, which rounds to the even 8388736 and gives 128; 126.5 gives 126.
  constexpr float shift = 8388608.0f;
  return static_cast<std::uint32_t>((value + shift) - shift);
}

// Coverage runs from 0 to 255 and scales the alpha byte of the colour plotted, keeping its red,
// green and blue.
void plot_coverage(const Image& image, int x, int y, std::uint32_t coverage) {
  const std::uint32_t fg = image.foreground, bg = image.background;
  switch (image.print_mode) {
    case 1:
      // Foreground alpha 255 at coverage 128 plots alpha (128 * 256) >> 8 = 128; zero coverage
      // plots nothing.
      if (coverage > 0) plot_pixel(x, y, (fg & 0xFFFFFF) | (((coverage * ((fg >> 24) + 1)) >> 8) << 24));
      break;
    case 2:
      // The background's alpha is scaled by the uncovered share, so fully covered pixels (255) are
      // left untouched.
      if (coverage < 255) plot_pixel(x, y, (bg & 0xFFFFFF) | ((((255 - coverage) * ((bg >> 24) + 1)) >> 8) << 24));
      break;
    case 3:
      plot_pixel(x, y, glyph_blend_colour(fg, bg, coverage));
      break;
    default:
      break;
  }
}

// Built-in bitmap fonts 8, 14 and 16; the double-width 9, 15 and 17 draw the
// same glyphs with every pixel doubled across, as the presenter shows them.
void draw_bitmap_glyph(const Image& image, std::uint32_t character, int x0, int y0) {
  // The glyph tables hold one byte per pixel and 8 bytes per row: 64 bytes per character in the
  // 8x8 set and 128 in the 8x16 set.
  const FontHandle font = image.font;
  const std::uint8_t* pixels = nullptr;
  int rows = 0;
  // Only the low byte of the character picks the glyph.
  const std::uint32_t byte = character & 0xFF;
  if (font == 8 || font == 9) {
    pixels = glyph_pixels_8x8() + 64 * byte;
    rows = 8;
  } else if (font == 14 || font == 15) {
    pixels = glyph_pixels_8x16() + 128 * byte + 8;  // rows 1 to 14 of the 16-row glyph
    rows = 14;
  } else if (font == 16 || font == 17) {
    pixels = glyph_pixels_8x16() + 128 * byte;
    rows = 16;
  } else {
    // Any other handle below 32 draws nothing.
    return;
  }
  // With repeat 2, each source column i / 2 feeds two screen columns, making the glyph 16 pixels
  // wide.
  const int repeat = (font == 9 || font == 15 || font == 17) ? 2 : 1;
  // Rows past the image's bottom end the loop, and rows above its top are skipped, so a cell
  // partly off the page is clipped.
  for (int j = 0; j < rows && y0 + j < image.height; ++j) {
    if (y0 + j < 0) continue;
    for (int i = 0; i < 8 * repeat; ++i) {
      const int x = x0 + i;
      if (x < 0) continue;
      if (x >= image.width) break;
      plot_two_colour(image, x, y0 + j, pixels[j * 8 + i / repeat] != 0);
    }
  }
}

void draw_truetype_glyph(const Image& image, std::uint32_t character, int x0, int y0) {
  const FontEntry& font = font_of(image);
  // A solid rendering is plotted as set or unset pixels, and a shaded one as coverage values.
  const bool solid = renders_solid(image.bytes_per_pixel, image.blend_off, font);
  RenderedGlyph glyph(font, font_character_unit(font, character), solid);
  if (glyph.empty()) return;
  // A fixed-width font fills its whole cell width; a proportional font copies just the rendering's
  // width.
  const int copy_width = font.cell_width != 0 ? font.cell_width : glyph.width();
  // The surface's first row is skipped; pixels beyond the surface count as
  // uncovered (a short or narrow rendering is padded with background).
  for (int j = 0; j < font.cell_height; ++j) {
    const int y = y0 + j;
    if (y < 0) continue;
    if (y >= image.height) break;
    // For a cell 16 rows high and a surface of 10 rows, surface rows 1 to 9 are read, followed by
    // 7 rows of 0.
    const std::uint8_t* source = j + 1 < glyph.height() ? glyph.row(j + 1) : nullptr;
    for (int i = 0; i < copy_width; ++i) {
      const int x = x0 + i;
      if (x < 0) continue;
      if (x >= image.width) break;
      const std::uint32_t value = (source != nullptr && i < glyph.width()) ? source[i] : 0;
      if (solid) {
        plot_two_colour(image, x, y, value != 0);
      } else {
        plot_coverage(image, x, y, value);
      }
    }
  }
}

}  // namespace

std::uint8_t cell_attribute(std::uint32_t background, std::uint32_t foreground) {
  // Background 1 and foreground 30 give (2 + 16) * 8 + 14 = 158; only the low byte is kept.
  return static_cast<std::uint8_t>(((background * 2 + (foreground & 16)) * 8 + (foreground & 15)) & 255);
}

// Every step in single precision: the page's colours depend on where each step
// rounds.
std::uint32_t glyph_blend_colour(std::uint32_t fg, std::uint32_t bg, std::uint32_t coverage) {
  const float fa = static_cast<float>(fg >> 24), fr = static_cast<float>((fg >> 16) & 255),
              fgr = static_cast<float>((fg >> 8) & 255), fb = static_cast<float>(fg & 255);
  const float ba = static_cast<float>(bg >> 24), br = static_cast<float>((bg >> 16) & 255),
              bgr = static_cast<float>((bg >> 8) & 255), bb = static_cast<float>(bg & 255);
  // t is the uncovered share: coverage 255 gives t 0 and the pure foreground, and coverage 0 gives
  // t 1 and the background's alpha.
  const float t = static_cast<float>(255 - coverage) / 255.0f;
  const float alpha = (ba - fa) * t + fa;
  // The colour mix weighs the background by its alpha relative to the foreground's. With
  // background alpha 0 the foreground colour stays while alpha fades, and with foreground alpha 0
  // the large factor drives s to 1 unless t is 0.
  float s = fa == 0.0f ? t * 100000.0f : t * (ba / fa);
  if (s > 1.0f) s = 1.0f;
  const float red = (br - fr) * s + fr;
  const float green = (bgr - fgr) * s + fgr;
  const float blue = (bb - fb) * s + fb;
  return (round_channel(alpha) << 24) | (round_channel(red) << 16) | (round_channel(green) << 8) |
         round_channel(blue);
}

void draw_glyph(std::uint32_t character) {
  Image* target = write_image();
  if (target == nullptr) return;
  const Image& image = *target;
  if (image.is_text != 0) {
    const int row = image.cursor_row - 1, column = image.cursor_column - 1;
    // A cursor outside the text grid writes nothing; the cell holds the character's low byte below
    // the attribute byte.
    if (row < 0 || column < 0 || row >= image.height || column >= image.width) return;
    image.cells()[row * image.width + column] = static_cast<std::uint16_t>(
        (character & 0xFF) | (cell_attribute(image.background, image.foreground) << 8));
    return;
  }
  int x0 = 0, y0 = 0;
  cell_origin(image, x0, y0);
  if (image.font >= first_loaded_font) {
    draw_truetype_glyph(image, character, x0, y0);
  } else {
    draw_bitmap_glyph(image, character, x0, y0);
  }
}

std::int32_t glyph_advance(std::uint32_t character) {
  Image* image = write_image();
  if (image == nullptr) return 0;
  const FontEntry& font = font_of(*image);
  // Fixed-width fonts, built-in ones included, advance by their cell width without rendering.
  if (font.cell_width != 0) return font.cell_width;
  RenderedGlyph glyph(font, font_character_unit(font, character),
                      renders_solid(image->bytes_per_pixel, image->blend_off, font));
  // In a proportional font, a character that fails to render counts as 0 pixels wide.
  return glyph.empty() ? 0 : glyph.width();
}

}  // namespace voran

#include "console/screen/print.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/runtime/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/pixels.h"
#include "console/screen/text_cursor.h"
#include "platform/sleep.h"

namespace voran {

namespace {

constexpr FontHandle first_loaded_font = 32;
constexpr std::uint32_t tab_stop_pixels = 64;  // proportional tabs

const FontEntry& font_of(const Image& image) { return font_table[image.font]; }

bool is_proportional(const Image& image) { return image.is_text == 0 && font_of(image).cell_width == 0; }

// Attribute of a text cell: foreground in bits 0-3, background in 4-6, blink in 7.
std::uint8_t cell_attribute(std::uint32_t background, std::uint32_t foreground) {
  return static_cast<std::uint8_t>(((background * 2 + (foreground & 16)) * 8 + (foreground & 15)) & 255);
}

// Top left pixel of the cursor's cell on a graphics image.
void cell_origin(const Image& image, int& x0, int& y0) {
  const FontEntry& font = font_of(image);
  x0 = is_proportional(image) ? image.cursor_column - 1 : (image.cursor_column - 1) * font.cell_width;
  y0 = (image.cursor_row - 1) * font.cell_height;
}

// Print modes 1 to 3 for a glyph whose pixels are either set or not.
void plot_two_colour(const Image& image, int x, int y, bool set) {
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
  constexpr float shift = 8388608.0f;
  return static_cast<std::uint32_t>((value + shift) - shift);
}

void plot_coverage(const Image& image, int x, int y, std::uint32_t coverage) {
  const std::uint32_t fg = image.foreground, bg = image.background;
  switch (image.print_mode) {
    case 1:
      if (coverage > 0) plot_pixel(x, y, (fg & 0xFFFFFF) | (((coverage * ((fg >> 24) + 1)) >> 8) << 24));
      break;
    case 2:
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
  const FontHandle font = image.font;
  const std::uint8_t* pixels = nullptr;
  int rows = 0;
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
    return;
  }
  const int repeat = (font == 9 || font == 15 || font == 17) ? 2 : 1;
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
  const bool solid = renders_solid(image.bytes_per_pixel, image.blend_off, font);
  RenderedGlyph glyph(font, font_character_unit(font, character), solid);
  if (glyph.empty()) return;
  const int copy_width = font.cell_width != 0 ? font.cell_width : glyph.width();
  // The surface's first row is skipped; pixels beyond the surface count as
  // uncovered (a short or narrow rendering is padded with background).
  for (int j = 0; j < font.cell_height; ++j) {
    const int y = y0 + j;
    if (y < 0) continue;
    if (y >= image.height) break;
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

enum class Placed { in_row, wrapped, held };

// Draws a character at the cursor, advances and handles the right edge.
Placed put_character(std::uint32_t character, bool last, int line_end) {
  Image& image = *write_image();
  const bool proportional = is_proportional(image);
  std::int32_t advance = 0;
  if (proportional) {
    advance = glyph_advance(character);
    if (image.cursor_column + advance > image.width) end_line();
  }
  draw_glyph(character);
  const int column = image.cursor_column + (proportional ? advance : 1);
  image.cursor_column = static_cast<std::int16_t>(column);

  bool passed = false;
  int step = 1;
  if (image.is_text != 0) {
    passed = column > image.width;
  } else {
    step = proportional ? 1 : font_of(image).cell_width;
    passed = (column - 1) * step > image.width - step;
  }
  if (!passed) return Placed::in_row;
  if (last && line_end == 0) {
    image.cursor_column = static_cast<std::int16_t>(image.is_text != 0 ? image.width : image.width / step);
    image.pending_line_end = 1;
    return Placed::held;
  }
  end_line();
  return Placed::wrapped;
}

// Tab: spaces up to the next column 8k + 1, or on a proportional font a
// background fill up to the next multiple of 64 pixels. Returns whether its
// last step ended the line.
bool put_tab(bool last, int line_end) {
  Image& image = *write_image();
  if (!is_proportional(image)) {
    for (;;) {
      const int before = image.cursor_column;
      const Placed placed = put_character(' ', last, line_end);
      // A held cursor stays on the last column: when the column count is no
      // multiple of 8, no column of the form 8k would ever come, so the tab
      // ends there.
      if (before % 8 == 0 || placed == Placed::held) return placed == Placed::wrapped;
    }
  }
  const FontEntry& font = font_of(image);
  const std::uint32_t x = static_cast<std::uint32_t>(image.cursor_column - 1);
  const std::uint32_t stop = (x / tab_stop_pixels + 1) * tab_stop_pixels;
  const int y0 = (image.cursor_row - 1) * font.cell_height;
  const int y1 = y0 + font.cell_height - 1;
  if (stop < image.width) {
    fill_rect(static_cast<std::int32_t>(x), y0, static_cast<std::int32_t>(stop) - 1, y1, image.background);
    image.cursor_column = static_cast<std::int16_t>(stop + 1);  // the next glyph starts on the stop
    return false;
  }
  if (x < image.width) fill_rect(static_cast<std::int32_t>(x), y0, image.width - 1, y1, image.background);
  end_line();
  return true;
}

void cursor_right(Image& image) {
  const std::int32_t columns = grid_columns(image);
  if (image.cursor_row < image.bottom_row || image.cursor_column < columns) {
    image.cursor_column = static_cast<std::int16_t>(image.cursor_column + 1);
    if (image.cursor_column > columns) {
      image.cursor_column = 1;
      image.cursor_row = static_cast<std::int16_t>(image.cursor_row + 1);
    }
  }
}

void cursor_left(Image& image) {
  if (image.cursor_column == 1 && (image.cursor_row == image.top_row || image.cursor_row > image.bottom_row)) return;
  image.cursor_column = static_cast<std::int16_t>(image.cursor_column - 1);
  if (image.cursor_column < 1) {
    image.cursor_row = static_cast<std::int16_t>(image.cursor_row - 1);
    image.cursor_column = static_cast<std::int16_t>(grid_columns(image));
  }
}

// Moves the text view up one row; the freed bottom row takes the background.
void scroll_view(Image& image) {
  const int top = image.top_row, bottom = image.bottom_row;
  if (top < 1 || bottom < top) return;
  if (image.is_text != 0) {
    if (bottom > image.height) return;
    std::uint16_t* cells = image.cells();
    const std::size_t row_cells = image.width;
    std::memmove(cells + (top - 1) * row_cells, cells + top * row_cells, (bottom - top) * row_cells * 2);
    const std::uint16_t blank =
        static_cast<std::uint16_t>(0x20 | (cell_attribute(image.background & 7, image.foreground) << 8));
    std::uint16_t* last_row = cells + (bottom - 1) * row_cells;
    for (std::size_t i = 0; i < row_cells; ++i) last_row[i] = blank;
    return;
  }
  const int cell_height = font_of(image).cell_height;
  if (cell_height < 1 || bottom * cell_height > image.height) return;
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * image.bytes_per_pixel;
  const std::size_t band = row_bytes * cell_height;
  std::uint8_t* pixels = image.pixels;
  std::memmove(pixels + (top - 1) * band, pixels + top * band, (bottom - top) * band);
  std::uint8_t* freed = pixels + (bottom - 1) * band;
  if (image.bytes_per_pixel == 4) {
    std::uint32_t* words = reinterpret_cast<std::uint32_t*>(freed);
    const std::size_t count = band / 4;
    for (std::size_t i = 0; i < count; ++i) words[i] = image.background;  // stored, not blended
  } else {
    std::memset(freed, static_cast<std::uint8_t>(image.background), band);
  }
}

}  // namespace

// Every step in single precision, as the page has always been drawn.
std::uint32_t glyph_blend_colour(std::uint32_t fg, std::uint32_t bg, std::uint32_t coverage) {
  const float fa = static_cast<float>(fg >> 24), fr = static_cast<float>((fg >> 16) & 255),
              fgr = static_cast<float>((fg >> 8) & 255), fb = static_cast<float>(fg & 255);
  const float ba = static_cast<float>(bg >> 24), br = static_cast<float>((bg >> 16) & 255),
              bgr = static_cast<float>((bg >> 8) & 255), bb = static_cast<float>(bg & 255);
  const float t = static_cast<float>(255 - coverage) / 255.0f;
  const float alpha = (ba - fa) * t + fa;
  float s = fa == 0.0f ? t * 100000.0f : t * (ba / fa);
  if (s > 1.0f) s = 1.0f;
  const float red = (br - fr) * s + fr;
  const float green = (bgr - fgr) * s + fgr;
  const float blue = (bb - fb) * s + fb;
  return (round_channel(alpha) << 24) | (round_channel(red) << 16) | (round_channel(green) << 8) |
         round_channel(blue);
}

void print_text(const std::string& text, int line_end) {
  if (error_pending()) return;
  Image* target = write_image();
  if (target == nullptr) return;
  Image& image = *target;
  if (image.is_console != 0) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (line_end == 1) std::fputc('\n', stdout);
    std::fflush(stdout);
    return;
  }
  if (image.pending_line_end != 0) {
    if (!text.empty()) {
      image.pending_line_end = 0;
      end_line();
    } else if (line_end == 1) {
      image.pending_line_end = 0;
    }
  }

  const bool unicode = (font_of(image).options & font_unicode) != 0;
  const std::size_t unit = unicode ? 4 : 1;
  bool ended_by_wrap = false;
  for (std::size_t pos = 0; pos + unit <= text.size(); pos += unit) {
    std::uint32_t character = 0;
    for (std::size_t k = 0; k < unit; ++k) {
      character |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[pos + k])) << (8 * k);
    }
    const bool last = pos + 2 * unit > text.size();
    ended_by_wrap = false;
    switch (character) {
      case 7:
        // The tone belongs to the sound service; the pause keeps the timing.
        platform::sleep_ms(250);
        break;
      case 9:
        ended_by_wrap = put_tab(last, line_end);
        break;
      case 10:
      case 13:
        end_line();
        break;
      case 11:
        image.cursor_row = image.top_row;
        image.cursor_column = 1;
        break;
      case 12:
        clear_screen(0, 0, 0);
        break;
      case 28:
        cursor_right(image);
        break;
      case 29:
        cursor_left(image);
        break;
      case 30:
        if (image.top_row < image.cursor_row && image.cursor_row <= image.bottom_row) --image.cursor_row;
        break;
      case 31:
        if (image.top_row <= image.cursor_row && image.cursor_row < image.bottom_row) ++image.cursor_row;
        break;
      default:
        ended_by_wrap = put_character(character, last, line_end) == Placed::wrapped;
        break;
    }
  }
  if (line_end == 1 && !ended_by_wrap) end_line();
}

void fit_text_on_line(const std::string& text) {
  Image* image = write_image();
  if (image == nullptr || image->pending_line_end != 0 || image->cursor_column == 1) return;
  bool fits = false;
  if (image->is_text != 0) {
    fits = static_cast<std::int64_t>(image->cursor_column) + static_cast<std::int64_t>(text.size()) - 1 <=
           image->width;
  } else {
    const std::int64_t step = font_of(*image).cell_width != 0 ? font_of(*image).cell_width : 1;
    fits = (image->cursor_column - 1) * step + text_pixel_width(text, 0, 0) <= image->width;
  }
  if (!fits) end_line();
}

void end_line() {
  Image* image = write_image();
  if (image == nullptr) return;
  image->cursor_row = static_cast<std::int16_t>(image->cursor_row + 1);
  image->cursor_column = 1;
  if (image->cursor_row <= image->bottom_row) return;
  scroll_view(*image);
  image->cursor_row = image->bottom_row;
}

void draw_glyph(std::uint32_t character) {
  Image* target = write_image();
  if (target == nullptr) return;
  const Image& image = *target;
  if (image.is_text != 0) {
    const int row = image.cursor_row - 1, column = image.cursor_column - 1;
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
  if (font.cell_width != 0) return font.cell_width;
  RenderedGlyph glyph(font, font_character_unit(font, character),
                      renders_solid(image->bytes_per_pixel, image->blend_off, font));
  return glyph.empty() ? 0 : glyph.width();
}

}  // namespace voran

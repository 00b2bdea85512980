#include "console/screen/print.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/runtime/errors.h"
#include "console/screen/draw_glyph.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/pixels.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"
#include "platform/sound.h"

namespace voran {

namespace {

constexpr std::uint32_t tab_stop_pixels = 64;  // proportional tabs

const FontEntry& font_of(const Image& image) { return font_table[image.font]; }

bool is_proportional(const Image& image) { return image.is_text == 0 && font_of(image).cell_width == 0; }

// What a character does instead of drawing its glyph.
enum class Control { none, bell, tab, line_end, view_home, clear, right, left, up, down };

struct ControlRow {
  std::uint32_t code;
  Control control;
};

// The control codes of the PC text console (the character bytes below 32
// that move the cursor or act on the screen rather than print a glyph).
// code | action
constexpr ControlRow control_rows[] = {
    {7, Control::bell},        // BEL: a pause as long as the tone
    {9, Control::tab},         // HT: to the next tab stop
    {10, Control::line_end},   // LF
    {11, Control::view_home},  // VT: column 1 of the text view's top row
    {12, Control::clear},      // FF: clears the screen
    {13, Control::line_end},   // CR
    {28, Control::right},      // cursor right, on to the next row
    {29, Control::left},       // cursor left, back to the previous row
    {30, Control::up},         // cursor up within the text view
    {31, Control::down},       // cursor down within the text view
};

// The rows above by code, for a lookup per character.
constexpr std::array<Control, 32> controls_by_code = [] {
  std::array<Control, 32> by_code{};
  for (const ControlRow& row : control_rows) by_code[row.code] = row.control;
  return by_code;
}();

Control control_of(std::uint32_t character) {
  return character < controls_by_code.size() ? controls_by_code[character] : Control::none;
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
    switch (control_of(character)) {
      case Control::bell:
        // The bell: its tone through the sound device, within the pause that
        // keeps the timing (the pause alone without a device).
        platform::play_tone(783.99, 200, 250);
        break;
      case Control::tab:
        ended_by_wrap = put_tab(last, line_end);
        break;
      case Control::line_end:
        end_line();
        break;
      case Control::view_home:
        image.cursor_row = image.top_row;
        image.cursor_column = 1;
        break;
      case Control::clear:
        clear_screen(0, 0, 0);
        break;
      case Control::right:
        cursor_right(image);
        break;
      case Control::left:
        cursor_left(image);
        break;
      case Control::up:
        if (image.top_row < image.cursor_row && image.cursor_row <= image.bottom_row) --image.cursor_row;
        break;
      case Control::down:
        if (image.top_row <= image.cursor_row && image.cursor_row < image.bottom_row) ++image.cursor_row;
        break;
      case Control::none:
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

}  // namespace voran

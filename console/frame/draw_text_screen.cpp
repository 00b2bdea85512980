/*
 * Renders a text screen's 16-bit cells (low byte character, high byte attribute) into the frame.
 * draw_text_screen compares each cell with the TextScreenCopy to decide whether to draw it, takes
 * colours from the attribute through the palette, gets a glyph from bitmap_glyph or
 * truetype_glyph, and paint_cell writes the pixels, scaling and clipping them. The copy records
 * cells, palette, cursor position and both blink phases, so the next call redraws only what
 * changed; the caller must pass the same copy from frame to frame.
 */
#include "console/frame/draw_text_screen.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "console/frame/cursor_rule.h"
#include "console/runtime/code_page.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"

namespace voran {

CellSize text_cell_size(std::int32_t font) {
  // A font that font_is_valid rejects gives 0 x 0, which draw_text_screen treats as nothing to
  // draw.
  if (!font_is_valid(font)) return {};
  return {font_table[font].cell_width, font_table[font].cell_height};
}

CellSize image_content_size(const Image& image) {
  // A text image's size counts cells: 80 x 25 cells with an 8 x 16 cell gives 640 x 400.
  if (!image.is_text) return {image.width, image.height};
  const CellSize cell = text_cell_size(image.font);
  return {image.width * cell.width, image.height * cell.height};
}

namespace {

// One glyph as coverage bytes (nonzero: foreground), row after row.
struct Glyph {
  // Null pixels give a blank cell (background only).
  const std::uint8_t* pixels = nullptr;
  std::int32_t pitch = 0;   // bytes from row to row
  std::int32_t width = 0;   // source pixels across
  std::int32_t height = 0;  // source rows
  std::int32_t repeat = 1;  // 2: every source pixel twice across
};

// A cell's TrueType glyph: the character through the code page table,
// rendered alone in white; kept until the next one is rendered.
Glyph truetype_glyph(std::int32_t font, std::uint8_t character, std::optional<RenderedGlyph>& rendered) {
  const FontEntry& entry = font_table[font];
  // Resetting destroys the previous rendering, so a Glyph taken from it no longer points at valid
  // rows; each glyph must be painted before the next one is rendered.
  rendered.reset();
  rendered.emplace(entry, code_page_table[character], true);
  // An empty rendering gives a glyph with no pixels, painted as background.
  if (rendered->empty()) return {};
  // Row 0 of the rendered line is its top margin; the cell takes the rows below.
  const std::int32_t rows = std::min<std::int32_t>(entry.cell_height, rendered->height() - 1);
  // A rendering of one row or fewer leaves nothing below the margin.
  if (rows <= 0) return {};
  // The pitch is taken as the distance between two consecutive row pointers; the width is cut to
  // the cell width.
  const auto pitch = static_cast<std::int32_t>(rendered->row(1) - rendered->row(0));
  return Glyph{rendered->row(1), pitch, std::min<std::int32_t>(rendered->width(), entry.cell_width), rows, 1};
}

Glyph bitmap_glyph(std::int32_t font, std::uint8_t character) {
  // The 8 x 8 set holds 64 bytes per character and the 8 x 16 set holds 128, one byte per pixel.
  // Fonts 14 and 15 skip the first row through the + 8 offset. For example, character 65 in font
  // 16 starts at byte 8320. Any other font number gives a blank glyph.
  switch (font) {
    case 8:
    case 9:
      return Glyph{glyph_pixels_8x8() + 64 * character, 8, 8, 8, font == 9 ? 2 : 1};
    case 14:
    case 15:  // rows 1 to 14 of the 8 x 16 design
      return Glyph{glyph_pixels_8x16() + 128 * character + 8, 8, 8, 14, font == 15 ? 2 : 1};
    case 16:
    case 17:
      return Glyph{glyph_pixels_8x16() + 128 * character, 8, 8, 16, font == 17 ? 2 : 1};
    default:
      return {};
  }
}

// Fills the cell: foreground where the glyph covers, background elsewhere;
// the cursor lines in the cursor colour. At scale 2 each pixel is doubled
// across and down.
void paint_cell(const FrameTarget& target, const WindowLayout& layout, std::int32_t left, std::int32_t top,
                CellSize cell, const Glyph& glyph, std::uint32_t foreground, std::uint32_t background,
                CursorLines cursor, std::uint32_t cursor_colour) {
  const std::int32_t s = layout.scale;
  for (std::int32_t y = 0; y < cell.height; ++y) {
    const std::int32_t out_y = layout.offset_y + (top + y) * s;
    // A row whose scaled output would cross the top or bottom of the target is skipped whole; at
    // scale 2, out_y equal to height - 1 is skipped.
    if (out_y < 0 || out_y + s > target.height) continue;
    // Cursor lines override the glyph across the full cell width.
    const bool cursor_line = !cursor.empty() && y >= cursor.first && y <= cursor.last;
    const std::uint8_t* glyph_row =
        glyph.pixels != nullptr && y < glyph.height ? glyph.pixels + y * glyph.pitch : nullptr;
    for (std::int32_t x = 0; x < cell.width; ++x) {
      std::uint32_t colour = background;
      if (cursor_line) {
        colour = cursor_colour;
      } else if (glyph_row != nullptr) {
        // With repeat 2, cell x 0 and 1 both read source pixel 0, so an 8-pixel glyph fills a
        // 16-wide cell.
        const std::int32_t source_x = x / glyph.repeat;
        if (source_x < glyph.width && glyph_row[source_x] != 0) colour = foreground;
      }
      const std::int32_t out_x = layout.offset_x + (left + x) * s;
      // Columns that would cross the left or right edge are skipped the same way.
      if (out_x < 0 || out_x + s > target.width) continue;
      for (std::int32_t dy = 0; dy < s; ++dy) {
        std::uint32_t* out = target.row(out_y + dy) + out_x;
        for (std::int32_t dx = 0; dx < s; ++dx) out[dx] = colour;
      }
    }
  }
}

}  // namespace

void draw_text_screen(const Image& screen, const FrameTarget& target, const WindowLayout& layout,
                      std::uint32_t frame_counter, bool full, TextScreenCopy& copy) {
  const CellSize cell = text_cell_size(screen.font);
  // Without a valid font or pointers nothing is drawn and the copy stays as it was.
  if (screen.pixels == nullptr || screen.palette == nullptr || cell.width <= 0 || cell.height <= 0) return;
  const std::int32_t columns = screen.width;
  const std::int32_t rows = screen.height;
  const std::size_t count = std::size_t{screen.width} * screen.height;

  // A palette change redraws every cell.
  if (copy.palette.size() != 256 || std::memcmp(copy.palette.data(), screen.palette, 256 * 4) != 0) full = true;
  // The palette copy is refreshed whenever full is set, whether by the caller or by a palette
  // change.
  if (full) copy.palette.assign(screen.palette, screen.palette + 256);
  // New screen dimensions reset the saved cells and force every cell to be drawn.
  if (copy.cells.size() != count) {
    copy.cells.assign(count, 0);
    full = true;
  }

  // The screen's cursor position is turned into a 0-based cell by subtracting 1.
  std::int32_t cursor_column = screen.cursor_column - 1;
  std::int32_t cursor_row = screen.cursor_row - 1;
  // With pending_line_end 2, the cursor goes to column 0 of the following row, but only when that
  // row exists.
  if (screen.pending_line_end == 2 && screen.cursor_row < rows) {
    cursor_column = 0;
    cursor_row = screen.cursor_row;
  }
  // The cursor phase flips every 4 frames and the blink phase every 8: counter values 4 to 7 have
  // the cursor phase on and 0 to 3 off.
  const bool cursor_phase = (frame_counter & 4) != 0;
  const bool blink_phase = (frame_counter & 8) != 0;
  const bool cursor_moved = cursor_column != copy.cursor_column || cursor_row != copy.cursor_row;
  // The cursor shape is worked out once per call from the cell height.
  const CursorLines cursor_shape = cursor_lines(screen.cursor_first_line, screen.cursor_last_line, cell.height);
  // Font numbers from 32 up are rendered as TrueType.
  const bool truetype = screen.font >= 32;
  // Declared outside the loop so that a TrueType glyph's rows stay valid through paint_cell.
  std::optional<RenderedGlyph> rendered;

  const std::uint16_t* cells = screen.cells();
  for (std::int32_t row = 0; row < rows; ++row) {
    for (std::int32_t column = 0; column < columns; ++column) {
      const std::size_t index = std::size_t{screen.width} * row + column;
      const std::uint16_t value = cells[index];
      const std::uint8_t character = static_cast<std::uint8_t>(value);
      const std::uint8_t attribute = static_cast<std::uint8_t>(value >> 8);
      const bool is_cursor_cell = column == cursor_column && row == cursor_row;
      const bool was_cursor_cell = column == copy.cursor_column && row == copy.cursor_row;
      // A cell is drawn when its value changed, when it blinks and the blink phase flipped, when
      // it holds the cursor and the cursor phase flipped or the cursor moved, or when it held the
      // cursor before a move, so that the old cursor is erased.
      const bool draw = full || value != copy.cells[index] ||
                        ((attribute & 0x80) != 0 && blink_phase != copy.blink_phase) ||
                        (is_cursor_cell && (cursor_phase != copy.cursor_phase || cursor_moved)) ||
                        (was_cursor_cell && cursor_moved);
      if (!draw) continue;
      // Only drawn cells update the copy; cells that are not drawn already match it.
      copy.cells[index] = value;

      // The low nibble gives the foreground, which is also the cursor colour, bits 4 to 6 give the
      // background, and bit 7 blinks: attribute 0x9E gives foreground 14, background 1, blinking.
      const std::uint32_t cursor_colour = screen.palette[attribute & 15];
      const std::uint32_t background = screen.palette[(attribute >> 4) & 7];
      std::uint32_t foreground = cursor_colour;
      // In the blink phase the foreground equals the background, so the character vanishes.
      if ((attribute & 0x80) != 0 && blink_phase) foreground = background;
      const Glyph glyph =
          truetype ? truetype_glyph(screen.font, character, rendered) : bitmap_glyph(screen.font, character);
      // Otherwise the cell gets an empty CursorLines and no cursor lines are drawn.
      const bool show_cursor = is_cursor_cell && screen.cursor_visible != 0 && cursor_phase;
      paint_cell(target, layout, column * cell.width, row * cell.height, cell, glyph, foreground, background,
                 show_cursor ? cursor_shape : CursorLines{}, cursor_colour);
    }
  }
  // The cursor and phase state are saved last, for the next call's comparisons.
  copy.cursor_column = cursor_column;
  copy.cursor_row = cursor_row;
  copy.cursor_phase = cursor_phase;
  copy.blink_phase = blink_phase;
}

}  // namespace voran

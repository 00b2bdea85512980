// draw_text_screen: turns a text screen's character cells into pixels. Only
// the cells that changed since the last frame are drawn, plus the ones that
// blinking and the cursor require; the cursor shows while bit value 4 of the
// frame counter is set, blinking characters while bit value 8 is clear.
//
// Glyphs come from the built-in bitmap sets (fonts 8, 14, 16 and their
// double-width forms 9, 15, 17) or, for a TrueType font, from the renderer,
// one character per cell.
//
// Needs: image, font_table (cells, rendered glyphs), glyphs, code_page,
// cursor_rule, frame_target, fullscreen.
#pragma once

#include <cstdint>
#include <vector>

#include "console/frame/frame_target.h"
#include "console/frame/fullscreen.h"
#include "console/screen/image.h"

namespace voran {

// What the window holds of the text screen from the last frame.
struct TextScreenCopy {
  std::vector<std::uint16_t> cells;
  std::vector<std::uint32_t> palette;
  std::int32_t cursor_column = -1;  // 0-based cell the cursor was last drawn in
  std::int32_t cursor_row = -1;
  bool cursor_phase = false;
  bool blink_phase = false;
};

// Width and height in pixels of one cell of a font; 0 x 0 for no valid font.
struct CellSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
CellSize text_cell_size(std::int32_t font);

// The pixels an image fills in the window: a text screen's cells times the
// cell size of its font, else the image's own size.
CellSize image_content_size(const Image& image);

// Draws the cells that need it. full: the window does not hold the last frame
// (every cell is drawn).
void draw_text_screen(const Image& screen, const FrameTarget& target, const WindowLayout& layout,
                      std::uint32_t frame_counter, bool full, TextScreenCopy& copy);

}  // namespace voran

// text_cursor: moving the text cursor of the write image within its text grid,
// and clearing the write image.
//
// Rows and columns are 1-based. Optional arguments come with a given mask
// (set_text_cursor: 1 row, 2 column, 4 visible, 8 first line, 16 last line;
// clear_screen: 1 method, 2 colour). Both do nothing while a run-time error is
// pending and raise error 5 for arguments out of range.
//
// Needs: image, image_table, screen (write image, text screen), pixels
// (fills), errors, font_table.
#pragma once

#include <cstdint>

namespace voran {

void set_text_cursor(std::int32_t row, std::int32_t column, std::int32_t visible, std::int32_t first_line,
                     std::int32_t last_line, std::int32_t given);

// method 0: whole page; 1: the graphics viewport (nothing on a text page);
// 2: the text view only. Without a method: the viewport, or the text view and
// the last row of a text page.
void clear_screen(std::int32_t method, std::uint32_t colour, std::int32_t given);

// The grow-on-demand mark of the start-up text screen: while set, a row below
// the view makes set_text_cursor enlarge that screen to 80 x 50 (font 8). The
// frame sets it after its start-up screen selection; any other selection
// clears it.
void set_grow_on_demand(bool on);
bool grow_on_demand();

}  // namespace voran

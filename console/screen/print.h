// print: text printing onto the write image at its text cursor.
//
// Characters go one cell after another; a small set of control codes moves
// the cursor, tabs, rings or clears instead of drawing. Printing wraps at the
// right edge of the text grid, holds the cursor on the last column when a text
// without line end fills its row (pending_line_end), and scrolls the text view
// when a line end passes its bottom row. Each character's cell is drawn by
// draw_glyph.
//
// Needs: screen (write image), image (text grid), font_table (cells,
// renderer), draw_glyph, pixels (fill_rect), text_cursor (clear_screen),
// errors, platform/sound (the bell).
#pragma once

#include <cstdint>
#include <string>

namespace voran {

// Prints the text at the write image's cursor; line_end 1 ends the line
// afterwards. Does nothing while a run-time error is pending.
void print_text(const std::string& text, int line_end);

// Ends the line first when the text would not fit on the rest of the current
// row (never from column 1 or while a line end is pending). Prints nothing.
void fit_text_on_line(const std::string& text);

// Cursor to column 1 of the next row, scrolling the text view when the row
// passes bottom_row.
void end_line();

}  // namespace voran

// cursor_rule: which lines of a character cell the text-mode cursor fills,
// from the cursor's first and last line (s, e) and the cell height H. It
// follows the PC display adapters' cursor emulation: shapes meant for the
// 8-line cells of the old adapters are moved to the bottom of taller cells.
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran {

struct CursorLines {
  std::int32_t first = 0;  // lines numbered from 0 at the top of the cell
  std::int32_t last = -1;  // first > last: nothing is drawn
  bool empty() const { return first > last; }
};

CursorLines cursor_lines(std::int32_t first_line, std::int32_t last_line, std::int32_t cell_height);

}  // namespace voran

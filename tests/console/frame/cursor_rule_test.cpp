#include "console/frame/cursor_rule.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

struct CursorCase {
  int first_line, last_line, cell_height;
  int from, to;  // from > to: nothing drawn
};

TEST(CursorRuleTest, LinesFilledForEachShape) {
  const CursorCase cases[] = {
      // s, e, H -> lines
      {0, 0, 16, 0, 0},     // e = 0 and s = 0: the top line
      {5, 0, 16, 1, 0},     // e = 0, s != 0: none
      {7, 3, 16, 3, 15},    // e < s: from e to the bottom
      {2, 2, 16, 2, 2},     // s = e <= 3: that line
      {3, 3, 16, 3, 3},
      {4, 4, 16, 14, 14},   // s = e >= 4: the underline (line 14 of 16)
      {9, 9, 16, 14, 14},
      {4, 4, 14, 12, 12},
      {4, 4, 8, 6, 6},
      {6, 7, 16, 13, 14},   // 3 <= s < e, e - s = 1: two underline lines
      {3, 5, 16, 12, 14},   // e - s = 2: three
      {3, 6, 16, 8, 15},    // e - s >= 3: the lower half
      {3, 7, 8, 4, 7},
      {4, 13, 14, 7, 13},
      {0, 3, 16, 0, 3},     // s <= 1, e <= 3: s to e
      {1, 2, 16, 1, 2},
      {0, 7, 16, 0, 15},    // s <= 1, e >= 4: s to the bottom
      {1, 4, 8, 1, 7},
      {2, 3, 16, 2, 3},     // s = 2
      {2, 4, 16, 12, 14},
      {2, 5, 16, 2, 15},
      {20, 18, 16, 1, 0},   // starts below the cell: nothing
      {3, 3, 3, 1, 0},
      {0, 31, 16, 0, 15},   // runs past the cell: cut at its bottom
  };
  for (const CursorCase& c : cases) {
    CursorLines lines = cursor_lines(c.first_line, c.last_line, c.cell_height);
    SCOPED_TRACE(testing::Message() << "s=" << c.first_line << " e=" << c.last_line << " H=" << c.cell_height);
    if (c.from > c.to) {
      EXPECT_TRUE(lines.empty()) << lines.first << ".." << lines.last;
    } else {
      EXPECT_EQ(lines.first, c.from);
      EXPECT_EQ(lines.last, c.to);
    }
  }
}

}  // namespace
}  // namespace voran

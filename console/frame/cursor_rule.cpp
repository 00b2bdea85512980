#include "console/frame/cursor_rule.h"

#include <algorithm>

namespace voran {

CursorLines cursor_lines(std::int32_t s, std::int32_t e, std::int32_t cell_height) {
  const std::int32_t h = cell_height;
  const std::int32_t bottom = h - 1;
  // The underline shapes end one line above the cell's last line (line 14 of
  // a 16-line cell), as on the adapters.
  const std::int32_t underline = h - 2;
  CursorLines lines;
  if (e == 0) {
    lines = s == 0 ? CursorLines{0, 0} : CursorLines{};
  } else if (e < s) {
    lines = {e, bottom};
  } else if (s == e) {
    lines = s <= 3 ? CursorLines{s, s} : CursorLines{underline, underline};
  } else if (s >= 3) {
    if (e - s == 1) {
      lines = {underline - 1, underline};
    } else if (e - s == 2) {
      lines = {underline - 2, underline};
    } else {
      lines = {h - h / 2, bottom};
    }
  } else if (s <= 1) {
    lines = e <= 3 ? CursorLines{s, e} : CursorLines{s, bottom};
  } else if (e == 3) {  // s == 2
    lines = {2, 3};
  } else if (e == 4) {
    lines = {underline - 2, underline};
  } else {
    lines = {2, bottom};
  }
  // A shape that starts below the cell draws nothing; one that runs past it
  // (or, in a cell of a few lines, above it) is cut at its edge.
  if (lines.empty() || lines.first >= h) return CursorLines{};
  lines.first = std::max(lines.first, 0);
  lines.last = std::min(lines.last, bottom);
  return lines;
}

}  // namespace voran

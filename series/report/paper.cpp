#include "series/report/paper.h"

namespace voran::report {

std::optional<Paper> parse_paper(std::string_view name) {
  if (name == "a4") return Paper::a4;
  if (name == "letter") return Paper::letter;
  return std::nullopt;
}

PageFrame page_frame(Paper paper) {
  PageFrame frame;
  if (paper == Paper::a4) {
    frame.width = 595.276;  // 210 x 297 mm
    frame.height = 841.890;
  } else {
    frame.width = 612;  // 8.5 x 11 in
    frame.height = 792;
  }
  // Margins that every common printer can reach.
  frame.left = 48;
  frame.right = frame.width - 48;
  frame.top = 48;
  frame.bottom = frame.height - 62;
  frame.footer_baseline = frame.height - 34;
  return frame;
}

}  // namespace voran::report

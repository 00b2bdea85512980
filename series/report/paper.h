// paper: the report's page sizes and the frame of its text, in PDF points
// (1/72 inch).
//
// Needs: nothing but the C++ library.
#pragma once

#include <optional>
#include <string_view>

namespace voran::report {

enum class Paper { a4, letter };

// "a4" or "letter"; nothing for any other text.
std::optional<Paper> parse_paper(std::string_view name);

struct PageFrame {
  double width = 0, height = 0;  // the sheet
  double left = 0, right = 0;    // the text area
  double top = 0, bottom = 0;
  double footer_baseline = 0;    // below the text area
  double text_width() const { return right - left; }
  double text_height() const { return bottom - top; }
};

PageFrame page_frame(Paper paper);

}  // namespace voran::report

// report_blocks: the plain blocks of the report's text: a heading, a
// paragraph wrapped to the width of the page.
//
// Needs: report_layout, report_text.
#pragma once

#include <string>

#include "series/plot/lettering.h"
#include "series/report/report_layout.h"

namespace voran::report {

inline constexpr plot::Colour note_colour{85, 85, 85};

void add_heading(ReportLayout& layout, const std::string& text, double size = 12);
void add_paragraph(ReportLayout& layout, const std::string& text, const plot::TextStyle& style);

}  // namespace voran::report

// report_text: lines of text fitted to a width: cut with an ellipsis, or
// wrapped at spaces into a paragraph.
//
// Needs: the plot library's lettering (DejaVu Sans, UTF-8 made safe).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "series/plot/lettering.h"

namespace voran::report {

enum class Cut { end, start };

// The text as it is when it fits in `width` points; otherwise cut at a
// character boundary with "…" at the end (or at the start, which keeps the
// end of a file path).
std::string fitted(cairo_t* cr, const std::string& text, const plot::TextStyle& style, double width,
                   Cut cut = Cut::end);

// The text broken at spaces into lines of at most `width` points (a word
// wider than that is cut).
std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, const plot::TextStyle& style,
                                 double width);

}  // namespace voran::report

// lettering: one line of text placed by an anchor point, in DejaVu Sans,
// optionally with a white halo so that it stays readable over the data.
// Text that is not valid UTF-8 is lettered with replacement characters.
//
// Needs: fonts, style, utf8_text, cairo.
#pragma once

#include <cairo.h>

#include <string>

#include "series/plot/style.h"

namespace voran::plot {

// Which point of the text's box the anchor is: its left, centre or right,
// and its top, middle (of the capitals) or baseline.
enum class Across { left, centre, right };
enum class Down { top, middle, baseline };

struct TextStyle {
  double size = 26;  // pixels
  bool bold = false;
  Colour colour = ink;
  bool halo = false;
};

void draw_text(cairo_t* cr, const std::string& text, double x, double y, Across across, Down down,
               const TextStyle& style);

// The advance width of the text in pixels.
double text_width(cairo_t* cr, const std::string& text, const TextStyle& style);

}  // namespace voran::plot

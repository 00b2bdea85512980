// heading: the two lines every picture opens with, centred across it: the
// title in bold, and under it the group with its number of cases.
//
// Needs: labels, lettering, cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace voran::plot {

// `width` is the picture's width and `unit` its scale, both in pixels.
void draw_heading(cairo_t* cr, const std::string& title, const std::string& group, std::uint64_t n, double width,
                  double unit);

}  // namespace voran::plot

// cumulative_chart: the share of cases at or below 0.25, 0.50, ... 2.00 D
// as bars, one set per series side by side, each bar with its value.
//
// Needs: figures, bar_geometry, labels, lettering, style, number_text, cairo.
#pragma once

#include <cairo.h>

#include "series/plot/bar_geometry.h"
#include "series/plot/figures.h"

namespace voran::plot {

BarLayout cumulative_layout(const CumulativeFigures& figures, int width = 1600, int height = 1200);

// Draws the whole picture on cr, whose user space is layout.width x
// layout.height pixels.
void draw_cumulative(cairo_t* cr, const CumulativeFigures& figures, const BarLayout& layout);

}  // namespace voran::plot

// angle_histogram: the angle of error of the cases in 5-degree bins over
// (-90, 90], each bar the percent of the cases with an angle of error that
// fall in its bin, in the style of the cumulative charts. The cases left out
// (a zero TIA has no angle of error) are counted under the title.
//
// Needs: figures, bar_geometry, labels, lettering, style, number_text, cairo.
#pragma once

#include <cairo.h>

#include "series/plot/bar_geometry.h"
#include "series/plot/figures.h"

namespace voran::plot {

// The top of the percent scale: the smallest of 10, 20, 25, 50 and 100
// that the fullest bin reaches; and the step of its grid lines.
double histogram_scale_top(const AngleHistogramFigures& figures);
double histogram_scale_step(double scale_top);

BarLayout angle_histogram_layout(const AngleHistogramFigures& figures, int width = 1600, int height = 1200);

// The pixel column of an angle's place along the axis, -90 at the left
// edge of the first bin, 90 at the right edge of the last.
double angle_x(const BarLayout& layout, double degrees);

void draw_angle_histogram(cairo_t* cr, const AngleHistogramFigures& figures, const BarLayout& layout);

}  // namespace voran::plot

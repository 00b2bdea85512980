// picture_pages: the pictures of all cases and of each pictured group, two
// to a page: the four double-angle plots (pre-op, SIA, wound-referenced
// SIA, post-op), then the two cumulative charts. They are drawn by the
// plot library's own drawing, scaled onto the page as vector graphics.
//
// Needs: report_layout, series_pictures, the plot library.
#pragma once

#include <functional>
#include <vector>

#include "series/report/report_layout.h"
#include "series/engine/series_run.h"

namespace voran::report {

// Where a picture drawn width x height pixels goes on a picture page: its
// top left corner and the points per pixel. Slot 0 is the upper half of
// the text area, slot 1 the lower.
struct Placement {
  double x = 0, y = 0, scale = 1;
};
Placement picture_placement(const PageFrame& frame, int slot, double width, double height);

// The same for a picture whose half of the text area starts at `top`, for
// pictures that follow other blocks down a page.
Placement picture_placement_at(const PageFrame& frame, double top, double width, double height);

// Draws with `draw` in a width x height pixel space placed and clipped on
// the page: a picture paints its own background.
void draw_placed(cairo_t* cr, const Placement& at, double width, double height,
                 const std::function<void(cairo_t*)>& draw);

// Pages of kind "pictures: all cases", then "pictures: COLUMN = VALUE" for
// each group whose flag in `pictured` is set.
void add_picture_pages(ReportLayout& layout, const series::SeriesResult& result, const std::vector<bool>& pictured);

}  // namespace voran::report

// footer: the foot of every page: the report's title and "n of N".
//
// Needs: paper, report_facts, the plot library's lettering.
#pragma once

#include <cairo.h>

#include <cstddef>

#include "series/report/paper.h"

namespace voran::report {

void draw_footer(cairo_t* cr, const PageFrame& frame, std::size_t page, std::size_t pages);

}  // namespace voran::report

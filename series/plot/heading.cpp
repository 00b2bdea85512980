#include "series/plot/heading.h"

#include "series/plot/labels.h"
#include "series/plot/lettering.h"

namespace voran::plot {

void draw_heading(cairo_t* cr, const std::string& title, const std::string& group, std::uint64_t n, double width,
                  double unit) {
  draw_text(cr, title, width / 2.0, 62 * unit, Across::centre, Down::baseline, {40 * unit, true});
  draw_text(cr, group_line(group, n), width / 2.0, 112 * unit, Across::centre, Down::baseline, {30 * unit});
}

}  // namespace voran::plot

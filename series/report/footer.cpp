#include "series/report/footer.h"

#include <string>

#include "series/plot/lettering.h"
#include "series/report/report_blocks.h"
#include "series/report/report_facts.h"

namespace voran::report {

void draw_footer(cairo_t* cr, const PageFrame& frame, std::size_t page, std::size_t pages) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, note_colour.red(), note_colour.green(), note_colour.blue());
  cairo_set_line_width(cr, 0.5);
  cairo_move_to(cr, frame.left, frame.footer_baseline - 12);
  cairo_line_to(cr, frame.right, frame.footer_baseline - 12);
  cairo_stroke(cr);
  const plot::TextStyle style{7.5, false, note_colour};
  plot::draw_text(cr, report_title, frame.left, frame.footer_baseline, plot::Across::left, plot::Down::baseline, style);
  plot::draw_text(cr, std::to_string(page) + " of " + std::to_string(pages), frame.right, frame.footer_baseline,
                  plot::Across::right, plot::Down::baseline, style);
  cairo_restore(cr);
}

}  // namespace voran::report

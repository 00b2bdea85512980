#include "series/report/report_blocks.h"

#include "series/report/report_text.h"

namespace voran::report {

void add_heading(ReportLayout& layout, const std::string& text, double size) {
  const double left = layout.frame().left;
  const double height = size * 1.9;
  // A heading at the foot of a page would stand alone: it goes over with what follows.
  if (layout.room() < height + 60) layout.next_page();
  layout.place(height, [=](cairo_t* cr, double top) {
    plot::draw_text(cr, text, left, top + size * 1.2, plot::Across::left, plot::Down::baseline, {size, true});
  });
}

void add_paragraph(ReportLayout& layout, const std::string& text, const plot::TextStyle& style) {
  const double left = layout.frame().left;
  for (const std::string& line : wrapped(layout.measure(), text, style, layout.frame().text_width()))
    layout.place(style.size * 1.35, [=](cairo_t* cr, double top) {
      plot::draw_text(cr, line, left, top + style.size, plot::Across::left, plot::Down::baseline, style);
    });
  layout.skip(style.size * 0.6);
}

}  // namespace voran::report

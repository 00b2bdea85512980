// lettering: placed lines of text.
#include "series/plot/lettering.h"

#include "series/plot/fonts.h"
#include "series/plot/utf8_text.h"

namespace voran::plot {

namespace {

void use_font(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, dejavu_face(style.bold));
  cairo_set_font_size(cr, style.size);
}

// The text as cairo may take it: a string that is not UTF-8 would put the
// context in an error state and stop all drawing.
const std::string& letters(const std::string& text, std::string& repaired) {
  if (is_valid_utf8(text)) return text;
  repaired = valid_utf8(text);
  return repaired;
}

}  // namespace

double text_width(cairo_t* cr, const std::string& given, const TextStyle& style) {
  std::string repaired;
  const std::string& text = letters(given, repaired);
  use_font(cr, style);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void draw_text(cairo_t* cr, const std::string& given, double x, double y, Across across, Down down,
               const TextStyle& style) {
  std::string repaired;
  const std::string& text = letters(given, repaired);
  use_font(cr, style);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double left = x;
  if (across == Across::centre) left -= extents.x_advance / 2;
  if (across == Across::right) left -= extents.x_advance;
  double baseline = y;
  // DejaVu's capitals stand about 0.73 em tall.
  if (down == Down::top) baseline += font.ascent;
  if (down == Down::middle) baseline += 0.73 * style.size / 2;

  cairo_save(cr);
  cairo_move_to(cr, left, baseline);
  if (!style.halo) {
    cairo_set_source_rgb(cr, style.colour.red(), style.colour.green(), style.colour.blue());
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
    return;
  }
  cairo_text_path(cr, text.c_str());
  {
    cairo_set_source_rgb(cr, background.red(), background.green(), background.blue());
    cairo_set_line_width(cr, style.size / 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_set_source_rgb(cr, style.colour.red(), style.colour.green(), style.colour.blue());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace voran::plot

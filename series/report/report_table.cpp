#include "series/report/report_table.h"

#include <algorithm>
#include <memory>

#include "series/plot/style.h"

namespace voran::report {

namespace {

constexpr plot::Colour rule_colour{120, 120, 120};
constexpr plot::Colour band_colour{242, 244, 247};  // every other row, for the eye to follow

struct Setting {
  double size = 7.5;
  double padding = 4;      // either side of a cell
  double line_height = 9;
  std::vector<double> widths;
  std::vector<double> lefts;
};

double natural_width(cairo_t* cr, const Table& table, std::size_t column, const plot::TextStyle& body,
                     const plot::TextStyle& head) {
  double widest = 0;
  for (const std::string& line : table.columns[column].header)
    widest = std::max(widest, plot::text_width(cr, line, head));
  for (const TableRow& row : table.rows)
    for (const std::string& line : row[column]) widest = std::max(widest, plot::text_width(cr, line, body));
  return widest;
}

Setting set_table(cairo_t* cr, const Table& table, double width) {
  Setting s;
  for (s.size = table.size;; s.size = std::max(5.5, s.size - 0.5)) {
    s.padding = s.size * 0.35;
    s.line_height = s.size * 1.25;
    const plot::TextStyle body{s.size}, head{s.size, true};
    s.widths.clear();
    double fixed = 0, filling = 0;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const double w = natural_width(cr, table, c, body, head) + 2 * s.padding;
      s.widths.push_back(w);
      (table.columns[c].fill ? filling : fixed) += w;
    }
    if (fixed + filling <= width) break;
    // The filling columns share what the others leave, in proportion to
    // their own widths, as long as that is a seventh of the width or more.
    const double left = width - fixed;
    if (left >= std::min(filling, width / 7) || s.size <= 5.5) {
      for (std::size_t c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].fill) s.widths[c] *= std::max(left, width / 7) / filling;
      break;
    }
  }
  double x = 0;
  for (double w : s.widths) {
    s.lefts.push_back(x);
    x += w;
  }
  return s;
}

std::size_t lines_of(const std::vector<std::vector<std::string>>& cells) {
  std::size_t most = 1;
  for (const auto& cell : cells) most = std::max(most, cell.size());
  return most;
}

void set_colour(cairo_t* cr, plot::Colour c) { cairo_set_source_rgb(cr, c.red(), c.green(), c.blue()); }

// Draws the cells' lines, each cut to its column.
void draw_cells(cairo_t* cr, const Table& table, const Setting& s, double left, double top,
                const std::vector<std::vector<std::string>>& cells, const plot::TextStyle& style) {
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const TableColumn& column = table.columns[c];
    const double inner = s.widths[c] - 2 * s.padding;
    for (std::size_t l = 0; l < cells[c].size(); ++l) {
      const std::string text = column.fill ? fitted(cr, cells[c][l], style, inner, column.cut) : cells[c][l];
      const double baseline = top + s.padding * 0.6 + s.size + l * s.line_height;
      if (column.align == Align::left)
        plot::draw_text(cr, text, left + s.lefts[c] + s.padding, baseline, plot::Across::left, plot::Down::baseline,
                        style);
      else
        plot::draw_text(cr, text, left + s.lefts[c] + s.widths[c] - s.padding, baseline, plot::Across::right,
                        plot::Down::baseline, style);
    }
  }
}

}  // namespace

void add_table(ReportLayout& layout, const Table& given) {
  // The blocks draw after the layout is done: they share the table.
  const auto table = std::make_shared<const Table>(given);
  const double left = layout.frame().left;
  const auto s = std::make_shared<const Setting>(set_table(layout.measure(), *table, layout.frame().text_width()));
  const double width = s->lefts.back() + s->widths.back();
  std::size_t header_lines = 1;
  for (const TableColumn& c : table->columns) header_lines = std::max(header_lines, c.header.size());
  const double header_height = header_lines * s->line_height + s->padding * 1.2;

  auto header = [=](cairo_t* cr, double top) {
    std::vector<std::vector<std::string>> cells;
    for (const TableColumn& c : table->columns) cells.push_back(c.header);
    draw_cells(cr, *table, *s, left, top, cells, {s->size, true});
    set_colour(cr, rule_colour);
    cairo_set_line_width(cr, 0.6);
    cairo_move_to(cr, left, top + header_height);
    cairo_line_to(cr, left + width, top + header_height);
    cairo_stroke(cr);
  };
  // The header stays with at least the first row.
  const double first_row = table->rows.empty() ? 0 : lines_of(table->rows.front()) * s->line_height + s->padding * 1.2;
  if (header_height + first_row > layout.room()) layout.next_page();
  layout.place(header_height, header);
  for (std::size_t r = 0; r < table->rows.size(); ++r) {
    const double height = lines_of(table->rows[r]) * s->line_height + s->padding * 1.2;
    if (height > layout.room()) {
      layout.next_page();
      layout.place(header_height, header);
    }
    layout.place(height, [=](cairo_t* cr, double top) {
      if (r % 2 == 1) {
        set_colour(cr, band_colour);
        cairo_rectangle(cr, left, top, width, height);
        cairo_fill(cr);
      }
      draw_cells(cr, *table, *s, left, top, table->rows[r], {s->size});
    });
  }
  layout.skip(s->line_height);
}

}  // namespace voran::report

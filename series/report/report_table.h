// report_table: a table laid out over as many pages as it needs, its header
// repeated at the top of each. Columns take the width of their widest text;
// one column may take the rest of the width, its texts cut to fit, and a
// table still too wide is set in a smaller size.
//
// Needs: report_layout, report_text.
#pragma once

#include <string>
#include <vector>

#include "series/report/report_layout.h"
#include "series/report/report_text.h"

namespace voran::report {

enum class Align { left, right };

struct TableColumn {
  std::vector<std::string> header;  // one text a line
  Align align = Align::left;
  bool fill = false;  // takes the width the others leave; its texts are cut to fit
  Cut cut = Cut::end;
};

// A row: one cell a column, each cell one text a line.
using TableRow = std::vector<std::vector<std::string>>;

struct Table {
  std::vector<TableColumn> columns;
  std::vector<TableRow> rows;
  double size = 7.5;  // points; the smallest the table is set in is 5.5
};

// Lays the table out from the current position of the layout.
void add_table(ReportLayout& layout, const Table& table);

}  // namespace voran::report

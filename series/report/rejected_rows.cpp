#include "series/report/rejected_rows.h"

#include "series/plot/labels.h"
#include "series/report/report_blocks.h"
#include "series/report/report_table.h"

namespace voran::report {

void add_rejected_rows(ReportLayout& layout, const series::SeriesResult& result) {
  layout.new_page("rejected rows");
  add_heading(layout, "Rejected rows");
  const plot::TextStyle body{9};
  if (result.rejected == 0) {
    add_paragraph(layout, "none", body);
    return;
  }
  Table table;
  table.columns = {{{"File"}, Align::left, true, Cut::start},
                   {{"Line"}, Align::right},
                   {{"Column"}, Align::left},
                   {{"Reason"}, Align::left, true}};
  for (const series::Rejection& r : result.rejections)
    table.rows.push_back({{r.file == "-" ? "standard input" : r.file},
                          {std::to_string(r.line)},
                          {r.column.empty() ? "(row)" : r.column},
                          {r.reason}});
  add_table(layout, table);
  if (result.rejections.size() < result.rejected)
    add_paragraph(layout,
                  "The first " + plot::count_text(result.rejections.size()) + " of " +
                      plot::count_text(result.rejected) + " rejected rows are listed.",
                  {7.5, false, note_colour});
}

}  // namespace voran::report

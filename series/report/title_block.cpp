#include "series/report/title_block.h"

#include "series/plot/labels.h"
#include "series/report/report_blocks.h"
#include "series/report/report_table.h"

namespace voran::report {

void add_title_block(ReportLayout& layout, const series::SeriesResult& result, const ReportFacts& facts) {
  const double left = layout.frame().left;
  layout.place(30, [=](cairo_t* cr, double top) {
    plot::draw_text(cr, report_title, left, top + 18, plot::Across::left, plot::Down::baseline, {17, true});
  });
  std::string grouping;
  for (const std::string& column : facts.group_by) grouping += (grouping.empty() ? "" : ", ") + column;
  const plot::TextStyle body{9};
  add_paragraph(layout, "Made " + facts.made + " by " + facts.program + ".", body);
  add_paragraph(layout,
                "Rows: " + plot::count_text(result.read) + " read, " + plot::count_text(result.used) + " used, " +
                    plot::count_text(result.rejected) + " rejected. Grouped by: " +
                    (grouping.empty() ? std::string("none") : grouping) + ".",
                body);

  Table files;
  files.size = 8;
  files.columns = {{{"File"}, Align::left, true, Cut::start},
                   {{"Rows read"}, Align::right},
                   {{"Used"}, Align::right},
                   {{"Rejected"}, Align::right}};
  for (std::size_t i = 0; i < result.files.size(); ++i) {
    const series::FileCounts& f = result.files[i];
    files.rows.push_back({{f.file == "-" ? "standard input" : f.file,
                           i < facts.sha256.size() ? "SHA-256 " + facts.sha256[i] : "no SHA-256"},
                          {plot::count_text(f.read)},
                          {plot::count_text(f.used)},
                          {plot::count_text(f.rejected)}});
  }
  add_table(layout, files);
}

}  // namespace voran::report

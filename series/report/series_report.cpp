#include "series/report/series_report.h"

#include <cairo-pdf.h>

#include <stdexcept>

#include "series/plot/cairo_sink.h"
#include "series/report/comparison_pages.h"
#include "series/report/footer.h"
#include "series/report/outcome_pages.h"
#include "series/report/picture_pages.h"
#include "series/report/rejected_rows.h"
#include "series/report/report_layout.h"
#include "series/report/summary_table.h"
#include "series/report/title_block.h"

namespace voran::report {

namespace {

// The sections in their order; a further section adds its pages here.
void lay_out(ReportLayout& layout, const series::SeriesResult& result, const ReportFacts& facts) {
  layout.new_page("summary");
  add_title_block(layout, result, facts);
  add_summary(layout, result, facts);
  add_picture_pages(layout, result, facts.pictured);
  add_outcome_pages(layout, result, facts.pictured);
  add_comparison_pages(layout, result);
  add_rejected_rows(layout, result);
}

}  // namespace

std::string report_time(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
  // "+0100" as "+01:00", as ISO 8601 writes it.
  std::string shown = text;
  if (shown.size() >= 5) shown.insert(shown.size() - 2, ":");
  return shown;
}

std::vector<std::string> write_series_report(const series::SeriesResult& result, const ReportFacts& facts,
                                             std::FILE* out) {
  plot::CairoSink sink(out);
  const PageFrame frame = page_frame(facts.paper);
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(plot::CairoSink::write, &sink, frame.width, frame.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, report_title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, facts.program.c_str());
  cairo_t* cr = cairo_create(surface);

  std::vector<std::string> kinds;
  std::string problem;
  try {
    ReportLayout layout(cr, frame);
    lay_out(layout, result, facts);
    const std::size_t pages = layout.pages().size();
    for (std::size_t p = 0; p < pages; ++p) {
      for (const DrawBlock& block : layout.pages()[p].blocks) block(cr);
      draw_footer(cr, frame, p + 1, pages);
      cairo_show_page(cr);
      kinds.push_back(layout.pages()[p].kind);
    }
  } catch (const std::exception& e) {
    problem = e.what();
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (problem.empty()) problem = sink.problem(status);
  if (!problem.empty()) throw std::runtime_error(problem);
  return kinds;
}

}  // namespace voran::report

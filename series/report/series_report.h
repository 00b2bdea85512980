// series_report: a run's report as one PDF: the title block and the summary
// table, the pictures of all cases and of each pictured group, the outcome
// tables and pictures where the run made an outcome analysis, and the
// rejected rows, with a footer on every page. Text stays text, with its
// fonts embedded, and pictures stay vector graphics. The bytes go to a
// stream handed over by the file's owner.
//
// Needs: the report's sections (title_block, summary_table, picture_pages,
// outcome_pages, rejected_rows, footer), plot's cairo_sink, cairo's PDF
// surface.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "series/report/report_facts.h"
#include "series/engine/series_run.h"

namespace voran::report {

// Writes the report to `out` and returns the kind of each page written, in
// order ("summary", "pictures: all cases", ..., "rejected rows"). Throws
// std::runtime_error with the reason (the system's, for a write that
// failed) when it cannot be drawn or written; what was written to `out` is
// then to be dropped.
std::vector<std::string> write_series_report(const series::SeriesResult& result, const ReportFacts& facts,
                                             std::FILE* out);

// A local time as the report shows it: "2026-12-16 09:26:53 +01:00".
std::string report_time(std::time_t when);

}  // namespace voran::report

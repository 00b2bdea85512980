// series_report: a run's report as one PDF: the title block and the summary
// table, the pictures of all cases and of each pictured group, the outcome
// tables and pictures where the run made an outcome analysis, and the
// rejected rows, with a footer on every page. Text stays text, with its
// fonts embedded, and pictures stay vector graphics. The file appears whole
// or not at all.
//
// Needs: the report's sections (title_block, summary_table, picture_pages,
// outcome_pages, rejected_rows, footer), output_file, cairo's PDF surface.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "series/report/report_facts.h"
#include "series/engine/series_run.h"

namespace voran::report {

// Writes the report to `path` and returns the kind of each page written, in
// order ("summary", "pictures: all cases", ..., "rejected rows"). Throws
// std::runtime_error "PATH: REASON" when the file cannot be written.
std::vector<std::string> write_series_report(const series::SeriesResult& result, const ReportFacts& facts,
                                             const std::filesystem::path& path);

// A local time as the report shows it: "2026-12-16 09:26:53 +01:00".
std::string report_time(std::time_t when);

}  // namespace voran::report

// rejected_rows: the table of the rows the run could not take, with file,
// line, column and reason, or "none".
//
// Needs: report_table, report_blocks, series_run.
#pragma once

#include "series/report/report_layout.h"
#include "series/engine/series_run.h"

namespace voran::report {

void add_rejected_rows(ReportLayout& layout, const series::SeriesResult& result);

}  // namespace voran::report

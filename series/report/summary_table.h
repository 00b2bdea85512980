// summary_table: the figures of all cases and of each group, a row each,
// read left to right: n; the centroid SIA ± its SD about the centroid; the
// mean absolute SIA ± SD; the wound-referenced SIA centroid; the pre-op and
// post-op centroid astigmatism; WTW and ATW mean ± SD; the share of cases
// with SIA at or below 0.25, 0.50, 0.75 and 1.00 D. Figures are rounded as
// the readable summary rounds them. Groups without pictures are marked.
//
// Needs: report_table, report_blocks, report_figures, report_facts,
// series_run, the plot library's labels.
#pragma once

#include <string>
#include <vector>

#include "series/report/report_facts.h"
#include "series/report/report_layout.h"
#include "series/report/report_table.h"
#include "series/engine/series_run.h"

namespace voran::report {

// The table's rows, all cases first; exposed for the tests.
Table summary_table(const series::SeriesResult& result, const std::vector<bool>& pictured);

void add_summary(ReportLayout& layout, const series::SeriesResult& result, const ReportFacts& facts);

}  // namespace voran::report

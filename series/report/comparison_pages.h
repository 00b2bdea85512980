// comparison_pages: with --compare, the tests on pages of their own: a
// table per quantity (each pair of groups and test: n of each side, the
// statistic, degrees of freedom, p and Holm's adjusted p, p < 0.05 marked),
// then the table of pre-op against post-op within all cases and each group.
// A run without --compare adds nothing.
//
// Needs: report_layout, report_table, report_blocks, comparisons,
// comparison_text (p as shown).
#pragma once

#include "series/engine/series_run.h"
#include "series/report/report_layout.h"
#include "series/report/report_table.h"

namespace voran::report {

// One table of tests; exposed for the tests.
Table comparison_table(const std::vector<series::TestRow>& rows, bool paired);

void add_comparison_pages(ReportLayout& layout, const series::SeriesResult& result);

}  // namespace voran::report

// outcome_pages: with an outcome analysis, the outcome of all cases and of
// each group: two tables, the vectors (TIA, SIA and DV of each basis, the
// refractive astigmatism at the corneal plane and the prediction error,
// each with n, centroid, mean absolute value and the shares within 0.25 to
// 1.00 D) and the indices of each basis, in the readable summary's texts;
// then, for all cases and each pictured group, its outcome pictures two to
// a page. All cases and each pictured group start a page; the tables of the
// other groups follow on. A run without an outcome analysis adds nothing.
//
// Needs: report_layout, report_table, report_blocks, report_figures,
// picture_pages (placement), outcome_text (the indices' texts),
// series_pictures and outcome_figures, the plot library.
#pragma once

#include <vector>

#include "series/report/report_layout.h"
#include "series/report/report_table.h"
#include "series/engine/series_run.h"

namespace voran::report {

// The tables of one summary; exposed for the tests.
Table outcome_vector_table(const series::OutcomeSummary& s);
Table outcome_index_table(const series::OutcomeSummary& s);

// Pages of kind "outcome: all cases", then "outcome: COLUMN = VALUE"; see
// the banner.
void add_outcome_pages(ReportLayout& layout, const series::SeriesResult& result, const std::vector<bool>& pictured);

}  // namespace voran::report

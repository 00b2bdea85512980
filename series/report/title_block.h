// title_block: the top of the report's first page: its title, when and by
// what it was made, the grouping columns, and each input file with its row
// counts and SHA-256.
//
// Needs: report_layout, report_table, report_facts, series_run.
#pragma once

#include "series/report/report_facts.h"
#include "series/report/report_layout.h"
#include "series/engine/series_run.h"

namespace voran::report {

void add_title_block(ReportLayout& layout, const series::SeriesResult& result, const ReportFacts& facts);

}  // namespace voran::report

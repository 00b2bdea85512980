// text_report: the readable summary for standard output, a block per group,
// led by the figures a surgeon copies into a toric planner first: the
// centroid SIA, magnitude @ meridian ± SD, and n.
//
// Needs: series_run (SeriesResult), summary_line, outcome_text.
#pragma once

#include <string>

#include "series/engine/series_run.h"

namespace voran::series {

std::string text_report(const SeriesResult& result);

}  // namespace voran::series

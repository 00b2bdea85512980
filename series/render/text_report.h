// text_report: the readable summary for standard output, a block per group,
// led by the figures a surgeon copies into a toric planner first: the
// centroid SIA, magnitude @ meridian ± SD, and n.
//
// Needs: series_run (SeriesResult).
#pragma once

#include <string>

#include "series/engine/series_run.h"

namespace voran::series {

std::string text_report(const SeriesResult& result);

// One quantity's line: "  LABEL   0.42 D @  95° ± 0.31 D    mean absolute ...".
std::string summary_line(const char* label, const VectorSummary& s);

}  // namespace voran::series

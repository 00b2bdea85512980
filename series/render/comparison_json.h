// comparison_json: the JSON of --compare: the "comparisons" list (each
// test with its quantity, groups, statistic, degrees of freedom, p, Holm's
// adjusted p and the n of each side, or "not computed" with the reason) and
// the "intervals" of each group's figures.
//
// Needs: comparisons, json_writer, series_run (shown_value).
#pragma once

#include "series/core/comparisons.h"
#include "series/render/json_writer.h"

namespace voran::series {

// The keys "compared_column", "comparisons" and "comparison_intervals" of
// the open document object.
void write_comparisons(Json& j, const Comparisons& c);

}  // namespace voran::series

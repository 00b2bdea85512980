// outcome_json: the outcome figures in the JSON document (its version 2):
// the settings the analysis ran with, and each summary's outcome object.
//
// Needs: json_writer, outcome_row (settings), outcome_summary.
#pragma once

#include "series/render/json_writer.h"
#include "series/core/outcome_row.h"
#include "series/core/outcome_summary.h"

namespace voran::series {

// {"target": {"magnitude", "meridian"} or null, "vertex": mm, "mirror_left": bool}
void write_outcome_settings(Json& j, const OutcomeSettings& settings);

// The outcome object of one summary, its keys at `depth`.
void write_outcome_summary(Json& j, const OutcomeSummary& s, int depth);

}  // namespace voran::series

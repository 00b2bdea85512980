// outcome_json: the outcome figures in the JSON document (its version 3):
// the settings the analysis ran with, and each summary's outcome object.
//
// Needs: json_writer, outcome_row (settings), outcome_summary.
#pragma once

#include "series/core/outcome_row.h"
#include "series/core/outcome_summary.h"
#include "series/render/json_writer.h"

namespace voran::series {

// {"target": {"magnitude", "meridian"} or null, "vertex": mm, "mirror_left": bool}
void write_outcome_settings(Json& j, const OutcomeSettings& settings);

// The outcome object of one summary.
void write_outcome_summary(Json& j, const OutcomeSummary& s);

}  // namespace voran::series

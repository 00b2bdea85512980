// outcome_cells: a case's outcome figures as cells of the per-case CSV: the
// target, the refractions at the corneal plane, each vector (magnitude,
// meridian, x, y) and each index per basis; a figure the case lacks is an
// empty cell.
//
// Needs: outcome_case, number_text.
#pragma once

#include <string>

#include "series/core/outcome_case.h"

namespace voran::series {

// The column names, each preceded by a comma.
std::string outcome_cells_header();

// The case's cells, each preceded by a comma.
void append_outcome_cells(std::string& out, const OutcomeCase& c);

}  // namespace voran::series

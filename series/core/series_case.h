// series_case: one row of a series taken as the calculator's dialogue takes
// a case (the readings as the line editor reads them, K strictly between 30
// and 60, axes modulo 180, the wound modulo 360, equal Ks at axis 0), then
// computed by the calculator's own computation; and the case's four
// astigmatisms as double-angle vectors.
//
// Needs: calculator astigmatism, reading, geometry, summary (CaseVectors),
// outcome_case (what the case brings to the outcome analysis).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calculator/astigmatism.h"
#include "series/core/outcome_case.h"
#include "series/core/reading.h"
#include "series/core/summary.h"

namespace voran::series {

struct SeriesCase {
  CaseReadings readings;
  CaseResult result;
  CaseVectors vectors;
  OutcomeCase outcome;  // empty unless the run makes an outcome analysis
};

// Why a row was not taken: the column (an index into reading_columns, or 7
// plus an index into outcome_columns) and the reason as the user reads it.
struct RowProblem {
  std::size_t column = 0;
  std::string reason;
};

// The second meridians of a row, pre-op and post-op, for a table that gives
// them (an empty text: not given).
using SecondAxes = std::array<std::string_view, 2>;

// The name of a RowProblem's column: a reading column, an outcome column,
// then pre_axis2 and post_axis2.
std::string_view problem_column_name(std::size_t column);

// Takes the seven cell texts in reading_columns order. Returns false and
// fills problem for the first cell, in the form's order, that the dialogue
// would not take, then for a second meridian that is no number or not
// perpendicular to its first (5 degrees off or more). With decimal_comma (a
// table of semicolons or tabs), a comma in a reading is its decimal point.
// The computation uses the first meridians alone, as the dialogue does.
// `mirror` reflects the axes and the wound about the vertical (a left eye
// pooled with right ones) before the case is computed.
bool take_case(const std::array<std::string_view, 7>& texts, ReadingCache& cache, SeriesCase& taken,
               RowProblem& problem, bool decimal_comma = false, bool mirror = false,
               const SecondAxes* second = nullptr);

// The double-angle vectors of a computed case: pre-op and post-op corneal
// astigmatism (magnitude at the steep meridian), their difference (the SIA)
// and the SIA turned so that the wound meridian lies at 0 degrees.
CaseVectors case_vectors(const CaseReadings& readings, const CaseResult& result);

}  // namespace voran::series

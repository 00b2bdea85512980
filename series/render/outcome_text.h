// outcome_text: the short outcome section of a group in the readable
// summary: per basis the centroids of TIA, SIA and DV and the indices, then
// the refractive astigmatism at the corneal plane and the prediction error.
// The indices' texts are also those of the PDF report's outcome tables.
//
// Needs: outcome_summary, summary_line, number_text.
#pragma once

#include <array>
#include <string>

#include "series/core/outcome_summary.h"

namespace voran::series {

std::string outcome_text(const OutcomeSummary& s);

// A basis's indices as the section prints them: a mean "0.95 ± 0.21" with
// its unit, "-" without cases; a share "87.5 %"; the geometric mean of CI
// empty when no case has CI > 0.
struct IndexTexts {
  std::string correction_index, correction_geometric, magnitude_error, index_of_success;
  std::string angle_of_error, absolute_angle_of_error;
  std::array<std::string, 3> angle_within;  // |AE| within 5, 10 and 15 degrees
  std::string flattening_effect, flattening_index, torque, summated_ratio;
};
IndexTexts index_texts(const IndexSummary& x);

// A share as the section prints it: "87.5 %".
std::string percent_text(double percent);

}  // namespace voran::series

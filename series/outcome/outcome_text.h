// outcome_text: the short outcome section of a group in the readable
// summary: per basis the centroids of TIA, SIA and DV and the indices, then
// the refractive astigmatism at the corneal plane and the prediction error.
//
// Needs: outcome_summary, text_report (summary_line).
#pragma once

#include <string>

#include "series/outcome/outcome_summary.h"

namespace voran::series {

std::string outcome_text(const OutcomeSummary& s);

}  // namespace voran::series

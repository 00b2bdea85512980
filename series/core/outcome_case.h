// outcome_case: what one case brings to the outcome analysis: with a target,
// the vector analysis on the corneal basis (the case's keratometric pre-op
// and post-op astigmatism); the refractions at the corneal plane and their
// astigmatism; with both refractions and a target, the vector analysis on
// the refractive basis; with a post-op refraction and a target, the
// prediction error (achieved minus target).
//
// Needs: outcome_row, refraction, vector_analysis, summary (CaseVectors).
#pragma once

#include <optional>

#include "series/core/outcome_row.h"
#include "series/core/refraction.h"
#include "series/core/vector_analysis.h"
#include "series/core/summary.h"

namespace voran::series {

struct OutcomeCase {
  bool analysed = false;  // the run made an outcome analysis of this case
  std::optional<Vec2> target;
  std::optional<VectorOutcome> corneal;
  std::optional<Refraction> pre_refraction;   // at the corneal plane, plus form
  std::optional<Refraction> post_refraction;
  std::optional<Vec2> pre_refractive;         // their astigmatism
  std::optional<Vec2> post_refractive;
  std::optional<VectorOutcome> refractive;
  std::optional<Vec2> prediction_error;
  // Their magnitudes, worked out beside the case rather than where the
  // cases are summed one after another.
  double pre_refractive_magnitude = 0, post_refractive_magnitude = 0, prediction_error_magnitude = 0;
};

// `corneal` holds the case's pre-op and post-op corneal astigmatism.
OutcomeCase outcome_case(const OutcomeRow& row, const CaseVectors& corneal);

}  // namespace voran::series

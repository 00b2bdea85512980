// vector_analysis: one case's outcome on one basis (corneal or refractive)
// from three astigmatisms as double-angle vectors: pre-op P, achieved
// (post-op) A and target T. The target induced astigmatism TIA = T - P, the
// surgically induced SIA = A - P and the difference vector DV = T - A, with
// the indices that compare them.
//
// Needs: geometry.
#pragma once

#include <optional>

#include "series/core/geometry.h"

namespace voran::series {

struct VectorOutcome {
  Vec2 tia, sia, dv;
  double tia_magnitude = 0, sia_magnitude = 0, dv_magnitude = 0;
  double magnitude_error = 0;  // |SIA| - |TIA|
  std::optional<double> log_correction_index;  // ln CI where CI > 0, for its geometric mean
  // Undefined (empty) where |TIA| = 0: there is no intended direction to
  // measure the angle of error from, nor anything to divide by.
  std::optional<double> correction_index;   // |SIA| / |TIA|
  std::optional<double> angle_of_error;     // degrees (-90, 90], SIA counter-clockwise of TIA positive
  std::optional<double> flattening_effect;  // |SIA| cos 2AE
  std::optional<double> torque;             // |SIA| sin 2AE
  std::optional<double> flattening_index;  // FE / |TIA|
  std::optional<double> index_of_success;  // |DV| / |TIA|
};

VectorOutcome analyse_vectors(Vec2 pre, Vec2 achieved, Vec2 target);

}  // namespace voran::series

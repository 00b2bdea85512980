#include "series/core/vector_analysis.h"

#include <cmath>
#include <numbers>

namespace voran::series {

VectorOutcome analyse_vectors(Vec2 pre, Vec2 achieved, Vec2 target) {
  VectorOutcome o;
  o.tia = {target.x - pre.x, target.y - pre.y};
  o.sia = {achieved.x - pre.x, achieved.y - pre.y};
  o.dv = {target.x - achieved.x, target.y - achieved.y};
  o.tia_magnitude = magnitude_of(o.tia);
  o.sia_magnitude = magnitude_of(o.sia);
  o.dv_magnitude = magnitude_of(o.dv);
  o.magnitude_error = o.sia_magnitude - o.tia_magnitude;
  if (o.tia_magnitude == 0) return o;
  // The double angle from TIA to SIA.
  const double double_error = turn_between(o.tia, o.sia);
  o.correction_index = o.sia_magnitude / o.tia_magnitude;
  if (*o.correction_index > 0) o.log_correction_index = std::log(*o.correction_index);
  o.angle_of_error = double_error * 90 / std::numbers::pi;
  o.flattening_effect = o.sia_magnitude * std::cos(double_error);
  o.torque = o.sia_magnitude * std::sin(double_error);
  o.flattening_index = *o.flattening_effect / o.tia_magnitude;
  o.index_of_success = o.dv_magnitude / o.tia_magnitude;
  return o;
}

}  // namespace voran::series

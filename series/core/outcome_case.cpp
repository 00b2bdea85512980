#include "series/core/outcome_case.h"

namespace voran::series {

OutcomeCase outcome_case(const OutcomeRow& row, const CaseVectors& corneal) {
  OutcomeCase c;
  c.analysed = true;
  c.target = row.target;
  if (row.target) c.corneal = analyse_vectors(corneal.pre, corneal.post, *row.target);
  if (row.pre_refraction) {
    c.pre_refraction = at_corneal_plane(*row.pre_refraction, row.vertex_mm);
    c.pre_refractive = astigmatism_vector(*c.pre_refraction);
  }
  if (row.post_refraction) {
    c.post_refraction = at_corneal_plane(*row.post_refraction, row.vertex_mm);
    c.post_refractive = astigmatism_vector(*c.post_refraction);
  }
  if (row.target && c.pre_refractive && c.post_refractive)
    c.refractive = analyse_vectors(*c.pre_refractive, *c.post_refractive, *row.target);
  if (row.target && c.post_refractive) {
    c.prediction_error = Vec2{c.post_refractive->x - row.target->x, c.post_refractive->y - row.target->y};
    c.prediction_error_magnitude = magnitude_of(*c.prediction_error);
  }
  if (c.pre_refractive) c.pre_refractive_magnitude = magnitude_of(*c.pre_refractive);
  if (c.post_refractive) c.post_refractive_magnitude = magnitude_of(*c.post_refractive);
  return c;
}

}  // namespace voran::series

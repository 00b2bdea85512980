#include "series/render/outcome_cells.h"

#include <optional>

#include "series/core/number_text.h"

namespace voran::series {

namespace {

constexpr const char* vector_names[] = {"target",         "corneal_tia",     "corneal_sia",    "corneal_dv",
                                        "refractive_pre", "refractive_post", "refractive_tia", "refractive_sia",
                                        "refractive_dv",  "prediction_error"};
constexpr const char* index_names[] = {"ci", "me", "ae", "fe", "fi", "torque", "ios"};
constexpr const char* refraction_names[] = {"pre_cp_sphere", "pre_cp_cylinder", "pre_cp_axis",
                                            "post_cp_sphere", "post_cp_cylinder", "post_cp_axis"};

void cell(std::string& out, const std::optional<double>& value) {
  out += ',';
  if (value) append_shortest(out, *value);
}

void vector_cells(std::string& out, const std::optional<Vec2>& v) {
  if (!v) {
    out += ",,,,";
    return;
  }
  cell(out, magnitude_of(*v));
  cell(out, meridian_of(*v));
  cell(out, v->x);
  cell(out, v->y);
}

void refraction_cells(std::string& out, const std::optional<Refraction>& r) {
  if (!r) {
    out += ",,,";
    return;
  }
  cell(out, r->sphere);
  cell(out, r->cylinder);
  cell(out, r->axis);
}

void index_cells(std::string& out, const std::optional<VectorOutcome>& o) {
  if (!o) {
    out += std::string(std::size(index_names), ',');
    return;
  }
  for (const std::optional<double>& value : {o->correction_index, std::optional<double>(o->magnitude_error),
                                             o->angle_of_error, o->flattening_effect, o->flattening_index, o->torque,
                                             o->index_of_success})
    cell(out, value);
}

std::optional<Vec2> part(const std::optional<VectorOutcome>& o, Vec2 VectorOutcome::*member) {
  if (!o) return std::nullopt;
  return (*o).*member;
}

}  // namespace

std::string outcome_cells_header() {
  std::string header;
  for (const char* name : refraction_names) (header += ',') += name;
  for (const char* name : vector_names)
    for (const char* suffix : {"", "_meridian", "_x", "_y"}) ((header += ',') += name) += suffix;
  for (const char* basis : {"corneal_", "refractive_"})
    for (const char* name : index_names) ((header += ',') += basis) += name;
  return header;
}

void append_outcome_cells(std::string& out, const OutcomeCase& c) {
  refraction_cells(out, c.pre_refraction);
  refraction_cells(out, c.post_refraction);
  vector_cells(out, c.target);
  vector_cells(out, part(c.corneal, &VectorOutcome::tia));
  vector_cells(out, part(c.corneal, &VectorOutcome::sia));
  vector_cells(out, part(c.corneal, &VectorOutcome::dv));
  vector_cells(out, c.pre_refractive);
  vector_cells(out, c.post_refractive);
  vector_cells(out, part(c.refractive, &VectorOutcome::tia));
  vector_cells(out, part(c.refractive, &VectorOutcome::sia));
  vector_cells(out, part(c.refractive, &VectorOutcome::dv));
  vector_cells(out, c.prediction_error);
  index_cells(out, c.corneal);
  index_cells(out, c.refractive);
}

}  // namespace voran::series

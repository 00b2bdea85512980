#include "series/render/outcome_json.h"

namespace voran::series {

namespace {

void close_object(Json& j, int depth) {
  j.text += '\n';
  j.text.append(static_cast<std::size_t>(depth - 1) * 2, ' ');
  j.text += '}';
}

// A quantity no case had is null, not a summary of nothing.
void vector_or_null(Json& j, const VectorSummary& s, int depth) {
  if (s.n == 0) j.text += "null";
  else write_vector_summary(j, s, depth);
}

void index(Json& j, const MeanSd& m) {
  j.text += "{\"n\": ";
  j.number(m.n);
  j.text += ", \"mean\": ";
  if (m.n == 0) j.text += "null";
  else j.number(m.mean);
  j.text += ", \"sd\": ";
  j.number(m.sd);
  j.text += '}';
}

void indices(Json& j, const IndexSummary& x, int depth) {
  j.text += '{';
  const std::pair<const char*, const MeanSd*> means[] = {
      {"correction_index", &x.correction_index},   {"magnitude_error", &x.magnitude_error},
      {"angle_of_error", &x.angle_of_error},       {"absolute_angle_of_error", &x.absolute_angle_of_error},
      {"flattening_effect", &x.flattening_effect}, {"flattening_index", &x.flattening_index},
      {"torque", &x.torque},                       {"index_of_success", &x.index_of_success}};
  for (const auto& [name, m] : means) {
    j.key(name, depth), index(j, *m), j.text += ',';
  }
  j.key("correction_index_geometric_mean", depth);
  j.text += "{\"n\": ";
  j.number(x.geometric_n);
  j.text += ", \"value\": ";
  j.number(x.correction_geometric);
  j.text += "},";
  j.key("summated_vector_ratio", depth), j.number(x.summated_ratio), j.text += ',';
  j.key("angle_of_error_within", depth);
  write_percents_within(j, "degrees", angle_of_error_limits, x.angle_within_percent);
  close_object(j, depth);
}

void basis(Json& j, const BasisSummary& b, int depth) {
  if (b.n == 0) {
    j.text += "null";
    return;
  }
  j.text += '{';
  j.key("n", depth), j.number(b.n), j.text += ',';
  j.key("tia", depth), write_vector_summary(j, b.tia, depth + 1), j.text += ',';
  j.key("sia", depth), write_vector_summary(j, b.sia, depth + 1), j.text += ',';
  j.key("dv", depth), write_vector_summary(j, b.dv, depth + 1), j.text += ',';
  j.key("indices", depth), indices(j, b.indices, depth + 1);
  close_object(j, depth);
}

}  // namespace

void write_outcome_settings(Json& j, const OutcomeSettings& settings) {
  j.text += "{\"target\": ";
  if (settings.target) {
    j.text += "{\"magnitude\": ";
    j.number(settings.target->magnitude);
    j.text += ", \"meridian\": ";
    j.number(settings.target->meridian);
    j.text += '}';
  } else {
    j.text += "null";
  }
  j.text += ", \"vertex\": ";
  j.number(settings.vertex_mm);
  j.text += ", \"mirror_left\": ";
  j.text += settings.mirror_left ? "true" : "false";
  j.text += '}';
}

void write_outcome_summary(Json& j, const OutcomeSummary& s, int depth) {
  j.text += '{';
  j.key("corneal", depth), basis(j, s.corneal, depth + 1), j.text += ',';
  j.key("refractive", depth), basis(j, s.refractive, depth + 1), j.text += ',';
  j.key("refractive_pre_op", depth), vector_or_null(j, s.pre_refractive, depth + 1), j.text += ',';
  j.key("refractive_post_op", depth), vector_or_null(j, s.post_refractive, depth + 1), j.text += ',';
  j.key("prediction_error", depth), vector_or_null(j, s.prediction_error, depth + 1);
  close_object(j, depth);
}

}  // namespace voran::series

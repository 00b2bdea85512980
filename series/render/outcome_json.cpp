#include "series/render/outcome_json.h"

namespace voran::series {

namespace {

// A quantity no case had is null, not a summary of nothing.
void vector_or_null(Json& j, const VectorSummary& s) {
  if (s.n == 0) j.null();
  else write_vector_summary(j, s);
}

void index(Json& j, const MeanSd& m) {
  j.begin_object(Json::Layout::line);
  j.key("n").number(m.n);
  j.key("mean");
  if (m.n == 0) j.null();
  else j.number(m.mean);
  j.key("sd").number(m.sd);
  j.end_object();
}

void indices(Json& j, const IndexSummary& x) {
  j.begin_object();
  const std::pair<const char*, const MeanSd*> means[] = {
      {"correction_index", &x.correction_index},   {"magnitude_error", &x.magnitude_error},
      {"angle_of_error", &x.angle_of_error},       {"absolute_angle_of_error", &x.absolute_angle_of_error},
      {"flattening_effect", &x.flattening_effect}, {"flattening_index", &x.flattening_index},
      {"torque", &x.torque},                       {"index_of_success", &x.index_of_success}};
  for (const auto& [name, m] : means) j.key(name), index(j, *m);
  j.key("correction_index_geometric_mean").begin_object(Json::Layout::line);
  j.key("n").number(x.geometric_n);
  j.key("value").number(x.correction_geometric);
  j.end_object();
  j.key("summated_vector_ratio").number(x.summated_ratio);
  j.key("angle_of_error_within");
  write_percents_within(j, "degrees", angle_of_error_limits, x.angle_within_percent);
  j.end_object();
}

void basis(Json& j, const BasisSummary& b) {
  if (b.n == 0) {
    j.null();
    return;
  }
  j.begin_object();
  j.key("n").number(b.n);
  j.key("tia"), write_vector_summary(j, b.tia);
  j.key("sia"), write_vector_summary(j, b.sia);
  j.key("dv"), write_vector_summary(j, b.dv);
  j.key("indices"), indices(j, b.indices);
  j.end_object();
}

}  // namespace

void write_outcome_settings(Json& j, const OutcomeSettings& settings) {
  j.begin_object(Json::Layout::line);
  j.key("target");
  if (settings.target) {
    j.begin_object();
    j.key("magnitude").number(settings.target->magnitude);
    j.key("meridian").number(settings.target->meridian);
    j.end_object();
  } else {
    j.null();
  }
  j.key("vertex").number(settings.vertex_mm);
  j.key("mirror_left").boolean(settings.mirror_left);
  j.end_object();
}

void write_outcome_summary(Json& j, const OutcomeSummary& s) {
  j.begin_object();
  j.key("corneal"), basis(j, s.corneal);
  j.key("refractive"), basis(j, s.refractive);
  j.key("refractive_pre_op"), vector_or_null(j, s.pre_refractive);
  j.key("refractive_post_op"), vector_or_null(j, s.post_refractive);
  j.key("prediction_error"), vector_or_null(j, s.prediction_error);
  j.end_object();
}

}  // namespace voran::series

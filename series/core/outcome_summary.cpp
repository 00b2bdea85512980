#include "series/core/outcome_summary.h"

#include <cmath>

namespace voran::series {

namespace {

MeanSd mean_sd(const RunningMoments& m) { return {m.n, m.mean, m.sd()}; }

void add_if(RunningMoments& m, const std::optional<double>& value) {
  if (value) m.add(*value);
}

}  // namespace

OutcomeBuilder::OutcomeBuilder(SummaryOptions options) : options_(options) {
  if (options_.polygon) options_.keep_points = true;
}

void OutcomeBuilder::Quantity::add(Vec2 v, double magnitude, bool keep) {
  moments.add(v, magnitude);
  if (keep) points.push_back(v);
}

VectorSummary OutcomeBuilder::Quantity::take(bool polygon) {
  return summarise(moments, std::move(points), polygon && moments.n != 0);
}

void OutcomeBuilder::Basis::add(const VectorOutcome& o, bool keep) {
  tia.add(o.tia, o.tia_magnitude, keep);
  sia.add(o.sia, o.sia_magnitude, keep);
  dv.add(o.dv, o.dv_magnitude, keep);
  me.add(o.magnitude_error);
  add_if(ci, o.correction_index);
  add_if(fe, o.flattening_effect);
  add_if(fi, o.flattening_index);
  add_if(torque, o.torque);
  add_if(ios, o.index_of_success);
  add_if(log_ci, o.log_correction_index);
  if (o.angle_of_error) {
    const double angle = *o.angle_of_error;
    ae.add(angle);
    abs_ae.add(std::fabs(angle));
    for (std::size_t i = 0; i < within.size(); ++i) within[i] += std::fabs(angle) <= angle_of_error_limits[i] ? 1 : 0;
    if (keep) angles.push_back(angle);
  }
  if (keep) magnitudes.push_back({o.tia_magnitude, o.sia_magnitude});
}

BasisSummary OutcomeBuilder::Basis::take(bool polygon) {
  BasisSummary s;
  s.n = tia.moments.n;
  s.tia = tia.take(polygon);
  s.sia = sia.take(polygon);
  s.dv = dv.take(polygon);
  IndexSummary& x = s.indices;
  x.correction_index = mean_sd(ci);
  x.magnitude_error = mean_sd(me);
  x.angle_of_error = mean_sd(ae);
  x.absolute_angle_of_error = mean_sd(abs_ae);
  x.flattening_effect = mean_sd(fe);
  x.flattening_index = mean_sd(fi);
  x.torque = mean_sd(torque);
  x.index_of_success = mean_sd(ios);
  x.geometric_n = log_ci.n;
  if (log_ci.n != 0) x.correction_geometric = std::exp(log_ci.mean);
  if (s.n != 0 && s.tia.centroid_magnitude > 0) x.summated_ratio = s.sia.centroid_magnitude / s.tia.centroid_magnitude;
  for (std::size_t i = 0; i < within.size(); ++i)
    x.angle_within_percent[i] = ae.n == 0 ? 0 : 100.0 * static_cast<double>(within[i]) / static_cast<double>(ae.n);
  s.magnitudes = std::move(magnitudes);
  s.angles_of_error = std::move(angles);
  return s;
}

void OutcomeBuilder::add(const OutcomeCase& c) {
  const bool keep = options_.keep_points;
  if (c.corneal) corneal_.add(*c.corneal, keep);
  if (c.refractive) refractive_.add(*c.refractive, keep);
  if (c.pre_refractive) pre_refractive_.add(*c.pre_refractive, c.pre_refractive_magnitude, keep);
  if (c.post_refractive) post_refractive_.add(*c.post_refractive, c.post_refractive_magnitude, keep);
  if (c.prediction_error) prediction_error_.add(*c.prediction_error, c.prediction_error_magnitude, keep);
}

OutcomeSummary OutcomeBuilder::take() {
  OutcomeSummary s;
  s.corneal = corneal_.take(options_.polygon);
  s.refractive = refractive_.take(options_.polygon);
  s.pre_refractive = pre_refractive_.take(options_.polygon);
  s.post_refractive = post_refractive_.take(options_.polygon);
  s.prediction_error = prediction_error_.take(options_.polygon);
  return s;
}

}  // namespace voran::series

#include "series/core/summary.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace voran::series {

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain; collinear points are left out.
std::vector<Vec2> convex_hull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }), p.end());
  if (p.size() < 3) return p;
  std::vector<Vec2> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
    hull[k++] = p[i - 1];
  }
  hull.resize(k - 1);  // the last point repeats the first
  return hull;
}

}  // namespace

void RunningMoments::add(double value) {
  ++n;
  const double delta = value - mean;
  mean += delta / static_cast<double>(n);
  m2 += delta * (value - mean);
}

void RunningMoments::merge(const RunningMoments& o) {
  if (o.n == 0) return;
  if (n == 0) {
    *this = o;
    return;
  }
  const double total = static_cast<double>(n + o.n);
  const double delta = o.mean - mean;
  mean += delta * static_cast<double>(o.n) / total;
  m2 += o.m2 + delta * delta * static_cast<double>(n) * static_cast<double>(o.n) / total;
  n += o.n;
}

std::optional<double> RunningMoments::sd() const {
  if (n < 2) return std::nullopt;
  return std::sqrt(m2 / static_cast<double>(n - 1));
}

CaseMagnitudes magnitudes_of(const CaseVectors& c) {
  return {magnitude_of(c.pre), magnitude_of(c.sia), magnitude_of(c.wound_sia), magnitude_of(c.post)};
}

// The vector by reference: one passed in two registers was stored and
// reloaded as one piece, a stall on every call.
void VectorMoments::add(const Vec2& v, double r) {
  ++n;
  const double count = static_cast<double>(n);
  const double dx = v.x - mean_x;
  const double dy = v.y - mean_y;
  const double dr = r - mean_r;
  mean_x += dx / count;
  mean_y += dy / count;
  mean_r += dr / count;
  m2_x += dx * (v.x - mean_x);
  m2_y += dy * (v.y - mean_y);
  c_xy += dx * (v.y - mean_y);
  m2_r += dr * (r - mean_r);
  for (std::size_t i = 0; i < cumulative_limits.size(); ++i) at_most[i] += within_limit(r, cumulative_limits[i]) ? 1 : 0;
}

void VectorMoments::merge(const VectorMoments& o) {
  if (o.n == 0) return;
  if (n == 0) {
    *this = o;
    return;
  }
  const double na = static_cast<double>(n);
  const double nb = static_cast<double>(o.n);
  const double total = na + nb;
  const double dx = o.mean_x - mean_x;
  const double dy = o.mean_y - mean_y;
  const double dr = o.mean_r - mean_r;
  const double w = na * nb / total;
  m2_x += o.m2_x + dx * dx * w;
  m2_y += o.m2_y + dy * dy * w;
  c_xy += o.c_xy + dx * dy * w;
  m2_r += o.m2_r + dr * dr * w;
  mean_x += dx * nb / total;
  mean_y += dy * nb / total;
  mean_r += dr * nb / total;
  n += o.n;
  for (std::size_t i = 0; i < at_most.size(); ++i) at_most[i] += o.at_most[i];
}

Ellipse covariance_ellipse(double var_x, double var_y, double cov, double k) {
  const double half_trace = (var_x + var_y) / 2;
  const double half_gap = (var_x - var_y) / 2;
  const double root = std::hypot(half_gap, cov);
  const double l1 = half_trace + root;
  const double l2 = std::max(0.0, half_trace - root);  // rounding may leave a tiny negative
  Ellipse e;
  e.semi_major = std::sqrt(std::max(0.0, l1) * k);
  e.semi_minor = std::sqrt(l2 * k);
  e.angle = (cov == 0 && half_gap == 0) ? 0 : wrap_180(std::atan2(2 * cov, var_x - var_y) / 2 * degrees_per_radian);
  return e;
}

std::vector<Vec2> convex_polygon_95(const std::vector<Vec2>& points, Vec2 centroid, double var_x, double var_y,
                                    double cov) {
  const std::size_t n = points.size();
  const auto drop = static_cast<std::size_t>(std::llround(0.05 * static_cast<double>(n)));
  std::vector<Vec2> kept;
  if (drop == 0) {
    kept = points;
  } else {
    // Mahalanobis distance through the (pseudo-)inverse of the covariance:
    // along an axis without spread every point sits on the centroid.
    const double half_trace = (var_x + var_y) / 2;
    const double root = std::hypot((var_x - var_y) / 2, cov);
    const double l1 = half_trace + root;
    const double l2 = half_trace - root;
    const double theta = std::atan2(2 * cov, var_x - var_y) / 2;
    const double c = std::cos(theta), s = std::sin(theta);
    const double tiny = 1e-12 * std::max(l1, 0.0);
    const double inv1 = l1 > tiny && l1 > 0 ? 1 / l1 : 0;
    const double inv2 = l2 > tiny && l2 > 0 ? 1 / l2 : 0;
    std::vector<double> distance(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double dx = points[i].x - centroid.x;
      const double dy = points[i].y - centroid.y;
      const double u = c * dx + s * dy;
      const double v = -s * dx + c * dy;
      distance[i] = u * u * inv1 + v * v * inv2;
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto farther = [&](std::size_t a, std::size_t b) {
      return distance[a] > distance[b] || (distance[a] == distance[b] && a < b);
    };
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(drop), order.end(), farther);
    kept.reserve(n - drop);
    for (std::size_t i = drop; i < n; ++i) kept.push_back(points[order[i]]);
  }
  std::vector<Vec2> hull = convex_hull(std::move(kept));
  // Counter-clockwise from the lowest vertex (the leftmost of the lowest).
  auto lowest = std::min_element(hull.begin(), hull.end(),
                                 [](Vec2 a, Vec2 b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  std::rotate(hull.begin(), lowest, hull.end());
  return hull;
}

VectorSummary summarise(const VectorMoments& m, std::vector<Vec2> points, bool polygon) {
  VectorSummary s;
  s.n = m.n;
  s.mean_absolute = m.mean_r;
  s.centroid = {m.mean_x, m.mean_y};
  s.centroid_magnitude = magnitude_of(s.centroid);
  s.centroid_meridian = meridian_of(s.centroid);
  const double n = static_cast<double>(m.n);
  for (std::size_t i = 0; i < m.at_most.size(); ++i)
    s.cumulative_percent[i] = m.n == 0 ? 0 : 100.0 * static_cast<double>(m.at_most[i]) / n;
  if (m.n >= 2) {
    const double var_x = m.m2_x / (n - 1);
    const double var_y = m.m2_y / (n - 1);
    const double cov = m.c_xy / (n - 1);
    s.sd_absolute = std::sqrt(m.m2_r / (n - 1));
    s.sd_x = std::sqrt(var_x);
    s.sd_y = std::sqrt(var_y);
    s.covariance = cov;
    s.sd_combined = std::sqrt(var_x + var_y);
    if (m.n >= 3) {
      const double f = ((n - 2) / 2) * (std::pow(0.05, -2 / (n - 2)) - 1);
      const double k_confidence = 2 * (n - 1) / (n * (n - 2)) * f;
      const double k_prediction = 2 * (n - 1) * (n + 1) / (n * (n - 2)) * f;
      s.confidence = covariance_ellipse(var_x, var_y, cov, k_confidence);
      s.prediction = covariance_ellipse(var_x, var_y, cov, k_prediction);
    }
    if (polygon) s.polygon = convex_polygon_95(points, s.centroid, var_x, var_y, cov);
  } else if (polygon) {
    s.polygon = convex_polygon_95(points, s.centroid, 0, 0, 0);
  }
  s.points = std::move(points);
  return s;
}

SummaryBuilder::SummaryBuilder(SummaryOptions options) : options_(options) {
  if (options_.polygon) options_.keep_points = true;
}

void SummaryBuilder::add(const CaseVectors& c, const CaseMagnitudes& m) {
  pre_.add(c.pre, m.pre);
  sia_.add(c.sia, m.sia);
  wound_sia_.add(c.wound_sia, m.wound_sia);
  post_.add(c.post, m.post);
  wtw_.add(c.wtw);
  atw_.add(c.atw);
  if (options_.keep_points) {
    pre_points_.push_back(c.pre);
    sia_points_.push_back(c.sia);
    wound_sia_points_.push_back(c.wound_sia);
    post_points_.push_back(c.post);
  }
}

void SummaryBuilder::merge(const SummaryBuilder& later) {
  pre_.merge(later.pre_);
  sia_.merge(later.sia_);
  wound_sia_.merge(later.wound_sia_);
  post_.merge(later.post_);
  wtw_.merge(later.wtw_);
  atw_.merge(later.atw_);
  if (options_.keep_points) {
    pre_points_.insert(pre_points_.end(), later.pre_points_.begin(), later.pre_points_.end());
    sia_points_.insert(sia_points_.end(), later.sia_points_.begin(), later.sia_points_.end());
    wound_sia_points_.insert(wound_sia_points_.end(), later.wound_sia_points_.begin(), later.wound_sia_points_.end());
    post_points_.insert(post_points_.end(), later.post_points_.begin(), later.post_points_.end());
  }
}

Summary SummaryBuilder::take() {
  Summary s;
  s.n = pre_.n;
  s.pre = summarise(pre_, std::move(pre_points_), options_.polygon);
  s.sia = summarise(sia_, std::move(sia_points_), options_.polygon);
  s.wound_sia = summarise(wound_sia_, std::move(wound_sia_points_), options_.polygon);
  s.post = summarise(post_, std::move(post_points_), options_.polygon);
  s.wtw = {wtw_.n, wtw_.mean, wtw_.sd()};
  s.atw = {atw_.n, atw_.mean, atw_.sd()};
  return s;
}

Summary SummaryBuilder::finish() const {
  SummaryBuilder copy = *this;
  return copy.take();
}

}  // namespace voran::series

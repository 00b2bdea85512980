// summary: the statistics of a series of cases, as plain data. Each case
// brings four astigmatisms as double-angle vectors (pre-op, the surgically
// induced one, the induced one referred to the wound, post-op) and its
// changes with and against the wound; a SummaryBuilder takes them one by one
// in row order and gives a Summary: n, mean and SD of the magnitudes,
// centroid, SDs and covariance, the 95 % confidence and prediction ellipses,
// the 95 % convex polygon and the cumulative shares.
//
// Sums are running means and co-moments (Welford), merged pairwise across
// builders, so that ten million cases keep their digits. Without kept points
// the builder's memory does not grow with the number of cases.
//
// Needs: geometry.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "series/core/geometry.h"

namespace voran::series {

// An ellipse about the centroid: semi-axes in dioptres, and the direction of
// the major axis in the double-angle plane, in degrees [0, 180).
struct Ellipse {
  double semi_major = 0;
  double semi_minor = 0;
  double angle = 0;
};

// The upper limits of the cumulative shares: 0.25, 0.50, ... 2.00 D.
inline constexpr std::array<double, 8> cumulative_limits{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0};

// A magnitude within this of a limit is on it: Ks are read to 0.25 D, and a
// magnitude worked out from its double-angle vector may come out a hair
// above the difference of the Ks.
inline constexpr double limit_tolerance = 1e-9;

// Whether a magnitude is within a limit (at most it), as a surgeon reads it.
inline bool within_limit(double magnitude, double limit) { return magnitude <= limit + limit_tolerance; }

// The figures of one astigmatism over a series. An optional is empty where
// the figure is undefined for so few cases (SDs for n < 2, ellipses for n < 3)
// or was not asked for (polygon, points).
struct VectorSummary {
  std::size_t n = 0;
  double mean_absolute = 0;            // mean of the magnitudes
  std::optional<double> sd_absolute;   // their sample SD
  Vec2 centroid;
  double centroid_magnitude = 0;
  double centroid_meridian = 0;        // degrees [0, 180)
  std::optional<double> sd_x;          // sample SDs and covariance (n - 1)
  std::optional<double> sd_y;
  std::optional<double> covariance;
  std::optional<double> sd_combined;   // sqrt(sd_x^2 + sd_y^2): the spread about the centroid
  std::optional<Ellipse> confidence;   // 95 % ellipse of the centroid
  std::optional<Ellipse> prediction;   // 95 % ellipse of one further case
  std::vector<Vec2> points;            // every case, in row order, when points are kept
  std::optional<std::vector<Vec2>> polygon;  // 95 % convex polygon, counter-clockwise from the lowest vertex
  std::array<double, 8> cumulative_percent{};  // share of cases with magnitude within cumulative_limits[i]
};

// Mean and sample SD of a plain value.
struct MeanSd {
  std::size_t n = 0;
  double mean = 0;
  std::optional<double> sd;
};

// The summary of all cases or of one group.
struct Summary {
  std::size_t n = 0;
  VectorSummary pre;        // pre-op corneal astigmatism
  VectorSummary sia;        // surgically induced astigmatism
  VectorSummary wound_sia;  // SIA with the wound meridian at 0 degrees
  VectorSummary post;       // post-op corneal astigmatism
  MeanSd wtw;
  MeanSd atw;
};

// What one case brings to a summary.
struct CaseVectors {
  Vec2 pre;
  Vec2 sia;
  Vec2 wound_sia;
  Vec2 post;
  double wtw = 0;
  double atw = 0;
};

// The magnitudes of a case's four vectors, which may be worked out on
// another thread before the case is summed.
struct CaseMagnitudes {
  double pre = 0;
  double sia = 0;
  double wound_sia = 0;
  double post = 0;
};
CaseMagnitudes magnitudes_of(const CaseVectors& c);

// Running mean and sample variance of one value (Welford).
struct RunningMoments {
  std::size_t n = 0;
  double mean = 0;
  double m2 = 0;  // sum of squared deviations from the mean
  void add(double value);
  void merge(const RunningMoments& other);
  std::optional<double> sd() const;
};

// Running moments of one double-angle vector and its magnitude.
struct VectorMoments {
  std::size_t n = 0;
  double mean_x = 0, mean_y = 0, mean_r = 0;
  double m2_x = 0, m2_y = 0, c_xy = 0, m2_r = 0;
  std::array<std::size_t, 8> at_most{};  // cases with magnitude within each limit
  void add(Vec2 v) { add(v, magnitude_of(v)); }
  void add(const Vec2& v, double magnitude);  // magnitude: magnitude_of(v)
  void merge(const VectorMoments& other);
};

struct SummaryOptions {
  bool keep_points = false;  // needed for the polygon and for pictures
  bool polygon = false;      // implies keep_points
};

class SummaryBuilder {
 public:
  explicit SummaryBuilder(SummaryOptions options = {});
  void add(const CaseVectors& c) { add(c, magnitudes_of(c)); }
  void add(const CaseVectors& c, const CaseMagnitudes& m);  // m: magnitudes_of(c)
  // Takes in the cases of another builder that come after this one's.
  void merge(const SummaryBuilder& later);
  std::size_t count() const { return pre_.n; }
  Summary finish() const;
  // As finish, handing over the kept points instead of copying them; the
  // builder is left without points.
  Summary take();

 private:
  SummaryOptions options_;
  VectorMoments pre_, sia_, wound_sia_, post_;
  RunningMoments wtw_, atw_;
  std::vector<Vec2> pre_points_, sia_points_, wound_sia_points_, post_points_;
};

// The figures of one quantity from its moments (and its points, when kept).
VectorSummary summarise(const VectorMoments& moments, std::vector<Vec2> points, bool polygon);

// Ellipse from the sample covariance and the factor k: semi-axes sqrt(lambda_i k).
Ellipse covariance_ellipse(double var_x, double var_y, double cov, double k);

// The 95 % convex polygon: drops the round(0.05 n) points farthest from the
// centroid in Mahalanobis distance (of equal distances the earlier row
// first), then gives the convex hull of the rest, counter-clockwise from the
// lowest vertex (leftmost of the lowest).
std::vector<Vec2> convex_polygon_95(const std::vector<Vec2>& points, Vec2 centroid, double var_x, double var_y,
                                    double cov);

}  // namespace voran::series

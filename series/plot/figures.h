// figures: the plain data a picture is drawn from. The series statistics fill
// these in; the drawing only places them, it never works a statistic out.
//
// Needs: nothing but the C++ library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace voran::plot {

// A point of the double-angle plane in dioptres: an astigmatism of magnitude C
// at meridian A sits at (C cos 2A, C sin 2A).
struct Point {
  double x = 0;
  double y = 0;
};

// An ellipse of the double-angle plane.
struct Ellipse {
  Point centre;
  double semi_major = 0;  // dioptres
  double semi_minor = 0;
  double angle = 0;       // direction of the major axis in the plane, degrees [0, 180)
};

// The two bases of an outcome analysis.
enum class Basis { corneal, refractive };

// The quantities drawn on double-angle plots: the four of every series, and
// the refractive astigmatism and prediction error of an outcome analysis.
enum class Quantity { preop, sia, wound_sia, postop, refractive_preop, refractive_postop, prediction_error };

// Everything one double-angle plot shows.
struct DoubleAngleFigures {
  Quantity quantity = Quantity::sia;
  std::string group;                 // as the title shows it, e.g. "all cases"
  std::uint64_t n = 0;               // cases in the group
  std::span<const Point> cases;      // one point per case
  Point centroid;
  double centroid_magnitude = 0;     // dioptres
  double centroid_meridian = 0;      // degrees [0, 180)
  std::optional<Ellipse> confidence; // 95 % of the centroid; none below three cases
  std::optional<Ellipse> prediction; // 95 % of one further case
  std::vector<Point> polygon;        // 95 % convex polygon, counter-clockwise
};

// The magnitude limits of the cumulative charts: 0.25, 0.50, ... 2.00 D.
inline constexpr std::array<double, 8> cumulative_limits = {0.25, 0.5,  0.75, 1.0,
                                                            1.25, 1.5, 1.75, 2.0};

// One set of bars: the percent of cases at or below each limit.
struct CumulativeBars {
  std::string name;  // legend text, e.g. "Pre-op"
  std::array<double, 8> percent{};
};

// The two cumulative charts of a group, and that of the prediction error.
enum class CumulativeKind { astigmatism, sia, prediction_error };

struct CumulativeFigures {
  CumulativeKind kind = CumulativeKind::astigmatism;
  std::string group;
  std::uint64_t n = 0;
  std::vector<CumulativeBars> bars;  // drawn side by side, in this order
};

// The magnitude of the target induced astigmatism against that of the
// surgically induced one, a point per case: x = |TIA|, y = |SIA| in dioptres.
struct CorrectionFigures {
  Basis basis = Basis::corneal;
  std::string group;
  std::uint64_t n = 0;
  std::span<const Point> cases;
};

// The angle of error in 5-degree bins over (-90, 90]: bin i holds the angles
// in (-90 + 5i, -85 + 5i], so -85 is in bin 0 and 90 in bin 35.
inline constexpr int angle_bin_width = 5;
inline constexpr int angle_bins = 36;

struct AngleHistogramFigures {
  Basis basis = Basis::corneal;
  std::string group;
  std::uint64_t n = 0;                     // cases with an angle of error
  std::uint64_t left_out = 0;              // cases without one (a zero TIA)
  std::array<double, angle_bins> percent{};  // of the n cases, in each bin
};

}  // namespace voran::plot

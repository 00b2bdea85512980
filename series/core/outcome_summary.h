// outcome_summary: the outcome figures of a series, built case by case in
// row order: for each basis the vector summaries of TIA, SIA and DV and the
// indices (n, mean, SD of each; the geometric mean of the correction index;
// the ratio of the summated vectors; the share of cases whose angle of error
// is within 5, 10 and 15 degrees), and the summaries of the pre-op and
// post-op refractive astigmatism and of the prediction error.
//
// Needs: outcome_case, summary (VectorMoments, summarise).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "series/core/outcome_case.h"
#include "series/core/summary.h"

namespace voran::series {

// The limits of the shares of |AE|, in degrees.
inline constexpr std::array<double, 3> angle_of_error_limits{5, 10, 15};

struct IndexSummary {
  MeanSd correction_index, magnitude_error, angle_of_error, absolute_angle_of_error, flattening_effect,
      flattening_index, torque, index_of_success;
  std::size_t geometric_n = 0;                  // cases with CI > 0
  std::optional<double> correction_geometric;   // geometric mean of CI over them
  std::optional<double> summated_ratio;         // |mean SIA| / |mean TIA|
  std::array<double, 3> angle_within_percent{};  // of the cases with an AE
};

// A case's TIA and SIA magnitudes, for the scatter of the two.
struct MagnitudePair {
  double tia = 0;
  double sia = 0;
};

struct BasisSummary {
  std::size_t n = 0;
  VectorSummary tia, sia, dv;
  IndexSummary indices;
  // Every case, in row order, when points are kept.
  std::vector<MagnitudePair> magnitudes;
  std::vector<double> angles_of_error;  // the cases with an AE
};

struct OutcomeSummary {
  BasisSummary corneal, refractive;
  VectorSummary pre_refractive, post_refractive, prediction_error;
};

class OutcomeBuilder {
 public:
  explicit OutcomeBuilder(SummaryOptions options = {});
  void add(const OutcomeCase& c);
  OutcomeSummary take();

 private:
  struct Quantity {
    VectorMoments moments;
    std::vector<Vec2> points;
    void add(Vec2 v, double magnitude, bool keep);
    VectorSummary take(bool polygon);
  };
  struct Basis {
    Quantity tia, sia, dv;
    RunningMoments ci, me, ae, abs_ae, fe, fi, torque, ios, log_ci;
    std::array<std::size_t, 3> within{};
    std::vector<MagnitudePair> magnitudes;
    std::vector<double> angles;
    void add(const VectorOutcome& o, bool keep);
    BasisSummary take(bool polygon);
  };
  SummaryOptions options_;
  Basis corneal_, refractive_;
  Quantity pre_refractive_, post_refractive_, prediction_error_;
};

}  // namespace voran::series

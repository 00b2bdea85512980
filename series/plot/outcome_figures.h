// outcome_figures: the plot's view of a basis of an outcome analysis: the
// TIA-against-SIA magnitude scatter and the angle of error's histogram.
//
// Needs: outcome_summary, the plot library's figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "series/core/outcome_summary.h"
#include "series/plot/figures.h"

namespace voran::series {

// The histogram bin of an angle of error in degrees: bins are closed on the
// right, (-90 + 5i, -85 + 5i], as the angle's range (-90, 90] is. -90 is the
// same direction as 90 and goes with it into the last bin; an angle outside
// [-90, 90] or not finite has no bin.
std::optional<int> angle_bin(double degrees);

// The basis's kept magnitudes as points. `cases` receives the points the
// figures refer to and must outlive them.
plot::CorrectionFigures correction_figures(const BasisSummary& basis, plot::Basis which, const std::string& group,
                                           std::vector<plot::Point>& cases);

// The shares of the basis's kept angles of error in each bin; the cases
// without an angle of error are counted as left out.
plot::AngleHistogramFigures angle_histogram_figures(const BasisSummary& basis, plot::Basis which,
                                                    const std::string& group);

}  // namespace voran::series

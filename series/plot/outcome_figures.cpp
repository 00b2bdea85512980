// outcome_figures: outcome summaries as the figures of their pictures.
#include "series/plot/outcome_figures.h"

#include <cmath>

namespace voran::series {

std::optional<int> angle_bin(double degrees) {
  if (!std::isfinite(degrees) || degrees < -90 || degrees > 90) return std::nullopt;
  if (degrees == -90) return plot::angle_bins - 1;
  // The upper edge of bin i is -90 + 5 (i + 1); a value on it is in bin i.
  const int bin = static_cast<int>(std::ceil((degrees + 90) / plot::angle_bin_width)) - 1;
  return bin < 0 ? 0 : bin;
}

plot::CorrectionFigures correction_figures(const BasisSummary& basis, plot::Basis which, const std::string& group,
                                           std::vector<plot::Point>& cases) {
  cases.clear();
  cases.reserve(basis.magnitudes.size());
  for (const MagnitudePair& m : basis.magnitudes) cases.push_back({m.tia, m.sia});
  plot::CorrectionFigures figures;
  figures.basis = which;
  figures.group = group;
  figures.n = basis.n;
  figures.cases = cases;
  return figures;
}

plot::AngleHistogramFigures angle_histogram_figures(const BasisSummary& basis, plot::Basis which,
                                                    const std::string& group) {
  plot::AngleHistogramFigures figures;
  figures.basis = which;
  figures.group = group;
  std::array<std::uint64_t, plot::angle_bins> counts{};
  for (double angle : basis.angles_of_error)
    if (const std::optional<int> bin = angle_bin(angle)) {
      ++counts[*bin];
      ++figures.n;
    }
  figures.left_out = basis.n - figures.n;
  for (int i = 0; i < plot::angle_bins; ++i)
    if (figures.n != 0) figures.percent[i] = 100.0 * static_cast<double>(counts[i]) / static_cast<double>(figures.n);
  return figures;
}

}  // namespace voran::series

// labels: the texts of the pictures.
#include "series/plot/labels.h"

#include <cmath>

#include "series/core/geometry.h"
#include "series/core/number_text.h"

namespace voran::plot {

std::string centroid_label(double magnitude, double meridian) {
  return series::rounded(magnitude, 2) + " D @ " + series::rounded(series::shown_meridian(meridian), 0) + "\u00B0";
}

std::string tick_label(double dioptres, double step) {
  int decimals = 0;
  if (step != std::floor(step)) decimals = step * 2 == std::floor(step * 2) ? 1 : 2;
  return series::rounded(dioptres, decimals);
}

std::string ring_label(double dioptres, double step) { return tick_label(dioptres, step) + " D"; }

std::string quantity_title(Quantity quantity) {
  switch (quantity) {
    case Quantity::preop: return "Pre-op corneal astigmatism";
    case Quantity::sia: return "Surgically induced astigmatism (SIA)";
    case Quantity::wound_sia: return "SIA referred to the wound meridian";
    case Quantity::postop: return "Post-op corneal astigmatism";
    case Quantity::refractive_preop: return "Pre-op refractive astigmatism at the corneal plane";
    case Quantity::refractive_postop: return "Post-op refractive astigmatism at the corneal plane";
    case Quantity::prediction_error: return "Prediction error of the refractive astigmatism";
  }
  return {};
}

std::string cumulative_title(CumulativeKind kind) {
  switch (kind) {
    case CumulativeKind::astigmatism: return "Cumulative corneal astigmatism, pre-op and post-op";
    case CumulativeKind::sia: return "Cumulative SIA magnitude";
    case CumulativeKind::prediction_error: return "Cumulative prediction error magnitude";
  }
  return {};
}

namespace {
const char* basis_name(Basis basis) { return basis == Basis::corneal ? "corneal" : "refractive"; }
}  // namespace

std::string correction_title(Basis basis) {
  return std::string("TIA against SIA magnitude, ") + basis_name(basis) + " basis";
}

std::string angle_histogram_title(Basis basis) {
  return std::string("Angle of error, ") + basis_name(basis) + " basis";
}

std::string count_text(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string group_line(const std::string& group, std::uint64_t n) {
  return group + " \u00B7 n = " + count_text(n);
}

std::string percent_label(double percent) { return series::rounded(percent, 1); }

std::array<std::string, 4> spoke_labels(Quantity quantity) {
  const char* degree = "\u00B0";
  std::array<std::string, 4> labels = {std::string("0") + degree, std::string("45") + degree,
                                       std::string("90") + degree, std::string("135") + degree};
  if (quantity == Quantity::wound_sia) labels[0] = "wound";
  return labels;
}

}  // namespace voran::plot

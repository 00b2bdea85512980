#include "series/render/outcome_text.h"

#include <optional>

#include "series/core/number_text.h"
#include "series/render/summary_line.h"

namespace voran::series {

namespace {

enum class Sign { when_negative, always };

// "0.95 ± 0.21" to so many decimals; "-" where there is no case. An SD
// carries no sign.
std::string mean_sd(const MeanSd& m, int decimals, Sign sign, const char* unit) {
  if (m.n == 0) return "-";
  std::string out = sign == Sign::always ? rounded_signed(m.mean, decimals) : rounded(m.mean, decimals);
  out += " \xC2\xB1 ";
  out += m.sd ? rounded(*m.sd, decimals) : "-";
  return out + unit;
}

std::string two_places(const std::optional<double>& value, const char* none) {
  return value ? rounded(*value, 2) : none;
}

std::string basis_text(const char* name, const BasisSummary& b) {
  if (b.n == 0) return {};
  const IndexTexts x = index_texts(b.indices);
  std::string out = "  Outcome, " + std::string(name) + " (n = " + std::to_string(b.n) + ")\n";
  out += summary_line("  Target induced (TIA)", b.tia);
  out += summary_line("  Induced (SIA)", b.sia);
  out += summary_line("  Difference (DV)", b.dv);
  out += "    CI " + x.correction_index;
  if (!x.correction_geometric.empty()) out += " (geometric mean " + x.correction_geometric + ")";
  out += "    ME " + x.magnitude_error;
  out += "    IOS " + x.index_of_success + "\n";
  out += "    AE " + x.angle_of_error;
  out += "    |AE| " + x.absolute_angle_of_error;
  out += "    |AE| \xE2\x89\xA4 5\xC2\xB0 " + x.angle_within[0] + ", \xE2\x89\xA4 10\xC2\xB0 " + x.angle_within[1] +
         ", \xE2\x89\xA4 15\xC2\xB0 " + x.angle_within[2] + "\n";
  out += "    FE " + x.flattening_effect;
  out += "    FI " + x.flattening_index;
  out += "    torque " + x.torque;
  out += "    |mean SIA| / |mean TIA| " + x.summated_ratio;
  return out + "\n";
}

std::string refractive_line(const char* label, const VectorSummary& s) {
  if (s.n == 0) return {};
  std::string line = summary_line(label, s);
  line.insert(line.size() - 1, "    n = " + std::to_string(s.n));
  return line;
}

}  // namespace

std::string percent_text(double percent) { return rounded(percent, 1) + " %"; }

IndexTexts index_texts(const IndexSummary& x) {
  IndexTexts t;
  t.correction_index = mean_sd(x.correction_index, 2, Sign::when_negative, "");
  t.correction_geometric = two_places(x.correction_geometric, "");
  t.magnitude_error = mean_sd(x.magnitude_error, 2, Sign::when_negative, " D");
  t.index_of_success = mean_sd(x.index_of_success, 2, Sign::when_negative, "");
  t.angle_of_error = mean_sd(x.angle_of_error, 1, Sign::always, "\xC2\xB0");
  t.absolute_angle_of_error = mean_sd(x.absolute_angle_of_error, 1, Sign::when_negative, "\xC2\xB0");
  for (std::size_t i = 0; i < t.angle_within.size(); ++i) t.angle_within[i] = percent_text(x.angle_within_percent[i]);
  t.flattening_effect = mean_sd(x.flattening_effect, 2, Sign::when_negative, " D");
  t.flattening_index = mean_sd(x.flattening_index, 2, Sign::when_negative, "");
  t.torque = mean_sd(x.torque, 2, Sign::when_negative, " D");
  t.summated_ratio = two_places(x.summated_ratio, "-");
  return t;
}

std::string outcome_text(const OutcomeSummary& s) {
  std::string out = basis_text("corneal", s.corneal);
  out += basis_text("refractive", s.refractive);
  if (s.pre_refractive.n + s.post_refractive.n + s.prediction_error.n == 0) return out;
  out += "  Refractive astigmatism at the corneal plane\n";
  out += refractive_line("  Pre-op", s.pre_refractive);
  out += refractive_line("  Post-op", s.post_refractive);
  out += refractive_line("  Prediction error", s.prediction_error);
  if (s.prediction_error.n != 0) {
    out += "    PE";
    for (std::size_t i = 0; i < 4; ++i)
      out += std::string(i == 0 ? "" : ",") + " \xE2\x89\xA4 " + rounded(cumulative_limits[i], 2) + " D " +
             percent_text(s.prediction_error.cumulative_percent[i]);
    out += "\n";
  }
  return out;
}

}  // namespace voran::series

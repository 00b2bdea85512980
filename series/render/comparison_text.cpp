#include "series/render/comparison_text.h"

#include "series/core/geometry.h"
#include "series/core/number_text.h"
#include "series/engine/series_run.h"

namespace voran::series {

namespace {

constexpr double marked_p = 0.05;

const char* statistic_name(TestKind t) {
  switch (t) {
    case TestKind::hotelling:
    case TestKind::paired_hotelling: return "T\xC2\xB2";
    case TestKind::welch_t:
    case TestKind::paired_t: return "t";
    case TestKind::mann_whitney_u: return "U";
    case TestKind::wilcoxon_signed_rank: return "W";
    case TestKind::fisher_exact: return "difference";
  }
  return "";
}

std::string interval_text(const Computed<Interval>& i, int decimals) {
  if (!i) return "not computed (" + std::string(reason_text(i.reason())) + ")";
  return rounded(i->lower, decimals) + " to " + rounded(i->upper, decimals);
}

std::string test_line(const TestRow& t) {
  std::string line = "    ";
  std::string label = test_label(t.test);
  if (t.limit) label += " " + rounded(*t.limit, 2) + " D";
  line += label;
  line += "\n      ";
  if (t.all_cases) line += "all cases (n = " + std::to_string(t.n_a) + ")";
  else if (t.test_is_paired()) line += shown_value(t.group_a) + " (n = " + std::to_string(t.n_a) + ")";
  else
    line += shown_value(t.group_a) + " (n = " + std::to_string(t.n_a) + ") vs " + shown_value(t.group_b) +
            " (n = " + std::to_string(t.n_b) + ")";
  line += ": ";
  if (t.not_computed) return line + "not computed: " + std::string(reason_text(*t.not_computed)) + "\n";
  if (t.test == TestKind::fisher_exact) {
    if (t.share_difference && *t.share_difference)
      line += "difference of shares " + rounded_signed((*t.share_difference)->difference, 3) + " (95 % " +
              interval_text((*t.share_difference)->interval, 3) + ")";
  } else {
    line += std::string(statistic_name(t.test)) + " = " + rounded(t.statistic, 3);
  }
  if (t.f) line += ", F = " + rounded(*t.f, 3);
  if (t.df1) line += ", df " + significant(*t.df1) + (t.df2 ? ", " + significant(*t.df2) : std::string());
  line += ", p " + p_relation(t.p);
  if (t.adjusted_p) line += ", Holm p " + p_relation(*t.adjusted_p);
  if (t.adjusted_p.value_or(t.p) < marked_p) line += "  *";
  return line + "\n";
}

}  // namespace

std::string p_text(double p) { return p < 0.0001 ? "< 0.0001" : rounded(p, 4); }

std::string p_relation(double p) { return p < 0.0001 ? "< 0.0001" : "= " + rounded(p, 4); }

std::string comparison_text(const Comparisons& c) {
  std::string out = "\nComparisons of the groups of " + c.column + " (p < 0.05 marked *; with more than two groups, ";
  out += "by Holm's adjusted p)\n";
  std::string quantity;
  for (const TestRow& t : c.between) {
    if (t.quantity != quantity) {
      quantity = t.quantity;
      for (ComparedQuantity q : compared_quantities)
        if (quantity == quantity_key(q)) out += "  " + std::string(quantity_label(q)) + "\n";
    }
    out += test_line(t);
  }
  out += "  Pre-op against post-op astigmatism\n";
  for (const TestRow& t : c.before_after) out += test_line(t);
  out += "\n95 % intervals: mean absolute magnitude (t), share within 0.50 D and 1.00 D (Wilson), centroid ";
  out += "magnitude and meridian (confidence ellipse)\n";
  for (const GroupIntervals& g : c.intervals) {
    out += "  " + (g.all_cases ? std::string("All cases") : c.column + " = " + shown_value(g.value)) + "\n";
    for (const QuantityIntervals& q : g.quantities) {
      out += "    " + std::string(quantity_label(q.quantity)) + " (n = " + std::to_string(q.n) + "): mean absolute " +
             rounded(q.mean_absolute, 2) + " D (" + interval_text(q.mean_absolute_interval, 2) + ")";
      for (std::size_t l = 0; l < compared_limits.size(); ++l)
        out += ", within " + rounded(compared_limits[l], 2) + " D " + rounded(100 * q.share[l], 1) + " % (" +
               (q.share_interval[l] ? rounded(100 * q.share_interval[l]->lower, 1) + " to " +
                                          rounded(100 * q.share_interval[l]->upper, 1) + " %"
                                    : "not computed") +
               ")";
      out += ", centroid ";
      if (!q.centroid) {
        out += "not computed (" + std::string(reason_text(q.centroid.reason())) + ")";
      } else {
        out += interval_text(q.centroid->magnitude, 2) + " D @ ";
        if (q.centroid->meridian)
          out += rounded(shown_meridian(q.centroid->meridian->from), 0) + "\xC2\xB0 to " +
                 rounded(shown_meridian(q.centroid->meridian->to), 0) + "\xC2\xB0";
        else
          out += "any meridian";
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace voran::series

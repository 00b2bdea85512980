#include "series/core/comparisons.h"

#include <map>
#include <tuple>

#include "series/core/fisher_exact.h"
#include "series/core/hotelling_tests.h"
#include "series/core/multiple_testing.h"
#include "series/core/rank_tests.h"
#include "series/core/t_tests.h"

namespace voran::series {

const char* quantity_key(ComparedQuantity q) {
  switch (q) {
    case ComparedQuantity::pre: return "pre_op";
    case ComparedQuantity::post: return "post_op";
    case ComparedQuantity::sia: return "sia";
    case ComparedQuantity::wound_sia: return "wound_sia";
  }
  return "";
}

const char* quantity_label(ComparedQuantity q) {
  switch (q) {
    case ComparedQuantity::pre: return "Pre-op astigmatism";
    case ComparedQuantity::post: return "Post-op astigmatism";
    case ComparedQuantity::sia: return "SIA";
    case ComparedQuantity::wound_sia: return "Wound-referenced SIA";
  }
  return "";
}

const char* test_key(TestKind t) {
  switch (t) {
    case TestKind::hotelling: return "hotelling_t2";
    case TestKind::welch_t: return "welch_t";
    case TestKind::mann_whitney_u: return "mann_whitney_u";
    case TestKind::fisher_exact: return "fisher_exact";
    case TestKind::paired_hotelling: return "paired_hotelling_t2";
    case TestKind::paired_t: return "paired_t";
    case TestKind::wilcoxon_signed_rank: return "wilcoxon_signed_rank";
  }
  return "";
}

const char* test_label(TestKind t) {
  switch (t) {
    case TestKind::hotelling: return "Hotelling's T\xC2\xB2 (centroids)";
    case TestKind::welch_t: return "Welch's t (mean absolute)";
    case TestKind::mann_whitney_u: return "Mann\xE2\x80\x93Whitney U (magnitudes)";
    case TestKind::fisher_exact: return "Fisher's exact (share within)";
    case TestKind::paired_hotelling: return "paired Hotelling's T\xC2\xB2";
    case TestKind::paired_t: return "paired t (magnitudes)";
    case TestKind::wilcoxon_signed_rank: return "Wilcoxon signed rank (magnitudes)";
  }
  return "";
}

namespace {

RunningMoments magnitude_moments(const VectorMoments& m) { return {m.n, m.mean_r, m.m2_r}; }

void fill(TestRow& row, const Computed<HotellingTest>& t) {
  if (!t) {
    row.not_computed = t.reason();
    return;
  }
  row.statistic = t->t2, row.f = t->f, row.df1 = t->df1, row.df2 = t->df2, row.p = t->p;
}

void fill(TestRow& row, const Computed<TTest>& t) {
  if (!t) {
    row.not_computed = t.reason();
    return;
  }
  row.statistic = t->t, row.df1 = t->df, row.p = t->p;
}

void fill(TestRow& row, const Computed<RankTest>& t) {
  if (!t) {
    row.not_computed = t.reason();
    return;
  }
  row.statistic = t->statistic, row.p = t->p, row.exact = t->exact;
}

ShareCount share_of(const VectorMoments& m, std::size_t limit) {
  const std::size_t index = limit == 0 ? 1 : 3;  // 0.50 and 1.00 D in cumulative_limits
  return {m.at_most[index], m.n};
}

void between_pair(const ComparedGroup& a, const ComparedGroup& b, ComparedQuantity q, std::vector<TestRow>& rows) {
  const auto i = static_cast<std::size_t>(q);
  const VectorMoments& ma = a.moments[i];
  const VectorMoments& mb = b.moments[i];
  TestRow base;
  base.quantity = quantity_key(q);
  base.group_a = a.value, base.group_b = b.value;
  base.n_a = ma.n, base.n_b = mb.n;

  TestRow row = base;
  row.test = TestKind::hotelling;
  fill(row, hotelling_two_sample(ma, mb));
  rows.push_back(row);

  row = base;
  row.test = TestKind::welch_t;
  fill(row, welch_t_test(magnitude_moments(ma), magnitude_moments(mb)));
  rows.push_back(row);

  row = base;
  row.test = TestKind::mann_whitney_u;
  fill(row, mann_whitney_u(a.magnitudes[i], b.magnitudes[i]));
  rows.push_back(row);

  for (std::size_t l = 0; l < compared_limits.size(); ++l) {
    row = base;
    row.test = TestKind::fisher_exact;
    row.limit = compared_limits[l];
    const ShareCount sa = share_of(ma, l), sb = share_of(mb, l);
    const Computed<double> p = fisher_exact(sa, sb);
    row.share_difference = share_difference(sa, sb);
    if (p) {
      row.p = p.value();
      if (*row.share_difference) row.statistic = row.share_difference->value().difference;
    } else {
      row.not_computed = p.reason();
    }
    rows.push_back(row);
  }
}

void before_after(const ComparedGroup& g, bool all_cases, std::vector<TestRow>& rows) {
  const auto pre = static_cast<std::size_t>(ComparedQuantity::pre);
  const auto post = static_cast<std::size_t>(ComparedQuantity::post);
  TestRow base;
  base.quantity = "pre_to_post";
  base.group_a = g.value;
  base.all_cases = all_cases;
  base.n_a = g.pre_post_change.n;

  TestRow row = base;
  row.test = TestKind::paired_hotelling;
  fill(row, paired_hotelling(g.pre_post_change));
  rows.push_back(row);

  row = base;
  row.test = TestKind::paired_t;
  fill(row, paired_t_test(std::span<const double>(g.magnitudes[pre]), std::span<const double>(g.magnitudes[post])));
  rows.push_back(row);

  row = base;
  row.test = TestKind::wilcoxon_signed_rank;
  fill(row, wilcoxon_signed_rank(g.magnitudes[pre], g.magnitudes[post]));
  rows.push_back(row);
}

GroupIntervals intervals_of(const ComparedGroup& g, bool all_cases) {
  GroupIntervals out{g.value, all_cases, {}};
  for (ComparedQuantity q : compared_quantities) {
    const VectorMoments& m = g.moments[static_cast<std::size_t>(q)];
    QuantityIntervals qi;
    qi.quantity = q;
    qi.n = m.n;
    qi.mean_absolute = m.mean_r;
    qi.mean_absolute_interval = mean_interval(magnitude_moments(m));
    for (std::size_t l = 0; l < compared_limits.size(); ++l) {
      const ShareCount share = share_of(m, l);
      qi.share[l] = share.n == 0 ? 0.0 : static_cast<double>(share.within) / static_cast<double>(share.n);
      qi.share_interval[l] = wilson_interval(share);
    }
    qi.centroid = centroid_interval(summarise(m, {}, false));
    out.quantities.push_back(std::move(qi));
  }
  return out;
}

// Holm over each family: one quantity, one test (and limit), every pair.
void adjust(std::vector<TestRow>& rows) {
  std::map<std::tuple<std::string, int, double>, std::vector<std::size_t>> families;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].not_computed)
      families[{rows[i].quantity, static_cast<int>(rows[i].test), rows[i].limit.value_or(0)}].push_back(i);
  for (const auto& [family, members] : families) {
    std::vector<double> p;
    for (std::size_t i : members) p.push_back(rows[i].p);
    const std::vector<double> adjusted = holm_adjust(p);
    for (std::size_t k = 0; k < members.size(); ++k) rows[members[k]].adjusted_p = adjusted[k];
  }
}

}  // namespace

Comparisons compare(const std::string& column, const ComparedGroup& all, const std::vector<ComparedGroup>& groups) {
  Comparisons out;
  out.column = column;
  for (ComparedQuantity q : compared_quantities)
    for (std::size_t a = 0; a < groups.size(); ++a)
      for (std::size_t b = a + 1; b < groups.size(); ++b) between_pair(groups[a], groups[b], q, out.between);
  if (groups.size() > 2) adjust(out.between);
  before_after(all, true, out.before_after);
  for (const ComparedGroup& g : groups) before_after(g, false, out.before_after);
  out.intervals.push_back(intervals_of(all, true));
  for (const ComparedGroup& g : groups) out.intervals.push_back(intervals_of(g, false));
  return out;
}

}  // namespace voran::series

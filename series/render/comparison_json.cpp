#include "series/render/comparison_json.h"

#include "series/engine/series_run.h"

namespace voran::series {

namespace {

void interval(Json& j, const Computed<Interval>& i) {
  if (!i) {
    j.text += "{\"not_computed\": ";
    j.string(reason_key(i.reason()));
    j.text += '}';
    return;
  }
  j.text += '[';
  j.number(i->lower);
  j.text += ", ";
  j.number(i->upper);
  j.text += ']';
}

void test(Json& j, const TestRow& t) {
  j.text += "\n    {\"quantity\": ";
  j.string(t.quantity);
  j.text += ", \"test\": ";
  j.string(test_key(t.test));
  if (t.limit) j.text += ", \"within\": ", j.number(*t.limit);
  j.text += ", \"groups\": [";
  if (t.all_cases) {
    j.text += "null";
  } else {
    j.string(shown_value(t.group_a));
    if (!t.test_is_paired()) j.text += ", ", j.string(shown_value(t.group_b));
  }
  j.text += "], \"n\": [";
  j.number(t.n_a);
  if (!t.test_is_paired()) j.text += ", ", j.number(t.n_b);
  j.text += ']';
  if (t.not_computed) {
    j.text += ", \"not_computed\": ";
    j.string(reason_key(*t.not_computed));
    j.text += '}';
    return;
  }
  if (t.test == TestKind::fisher_exact) {
    j.text += ", \"share_difference\": ";
    if (t.share_difference && *t.share_difference) {
      j.number((*t.share_difference)->difference);
      j.text += ", \"share_difference_interval\": ";
      interval(j, (*t.share_difference)->interval);
    } else {
      j.text += "null";
    }
  } else {
    j.text += ", \"statistic\": ";
    j.number(t.statistic);
  }
  if (t.f) j.text += ", \"f\": ", j.number(*t.f);
  if (t.df1) {
    j.text += ", \"df\": ";
    if (t.df2) {
      j.text += '[';
      j.number(*t.df1);
      j.text += ", ";
      j.number(*t.df2);
      j.text += ']';
    } else {
      j.number(*t.df1);
    }
  }
  if (t.exact) j.text += ", \"exact\": ", j.text += *t.exact ? "true" : "false";
  j.text += ", \"p\": ";
  j.number(t.p);
  j.text += ", \"adjusted_p\": ";
  j.number(t.adjusted_p);
  j.text += '}';
}

void intervals(Json& j, const GroupIntervals& g) {
  j.text += "\n    {\"group\": ";
  if (g.all_cases) j.text += "null";
  else j.string(shown_value(g.value));
  for (const QuantityIntervals& q : g.quantities) {
    j.text += ",\n     ";
    j.string(quantity_key(q.quantity));
    j.text += ": {\"n\": ";
    j.number(q.n);
    j.text += ", \"mean_absolute\": ";
    j.number(q.mean_absolute);
    j.text += ", \"mean_absolute_interval\": ";
    interval(j, q.mean_absolute_interval);
    for (std::size_t l = 0; l < compared_limits.size(); ++l) {
      j.text += l == 0 ? ", \"share_within_0.50\": " : ", \"share_within_1.00\": ";
      j.number(q.share[l]);
      j.text += l == 0 ? ", \"share_within_0.50_interval\": " : ", \"share_within_1.00_interval\": ";
      interval(j, q.share_interval[l]);
    }
    j.text += ", \"centroid_magnitude_interval\": ";
    if (!q.centroid) {
      interval(j, q.centroid.reason());
      j.text += ", \"centroid_meridian_interval\": ";
      interval(j, q.centroid.reason());
    } else {
      interval(j, q.centroid->magnitude);
      j.text += ", \"centroid_meridian_interval\": ";
      if (q.centroid->meridian) interval(j, Interval{q.centroid->meridian->from, q.centroid->meridian->to});
      else interval(j, q.centroid->meridian.reason());
    }
    j.text += '}';
  }
  j.text += '}';
}

}  // namespace

void write_comparisons(Json& j, const Comparisons& c) {
  j.key("compared_column", 1), j.string(c.column), j.text += ',';
  j.key("comparisons", 1);
  j.text += '[';
  bool first = true;
  for (const auto* rows : {&c.between, &c.before_after})
    for (const TestRow& t : *rows) {
      if (!first) j.text += ',';
      first = false;
      test(j, t);
    }
  j.text += "\n  ],";
  j.key("comparison_intervals", 1);
  j.text += '[';
  first = true;
  for (const GroupIntervals& g : c.intervals) {
    if (!first) j.text += ',';
    first = false;
    intervals(j, g);
  }
  j.text += "\n  ]";
}

}  // namespace voran::series

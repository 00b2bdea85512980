#include "series/render/comparison_json.h"

#include "series/engine/series_run.h"

namespace voran::series {

namespace {

void interval(Json& j, const Computed<Interval>& i) {
  if (!i) {
    j.begin_object(Json::Layout::line).key("not_computed").string(reason_key(i.reason())).end_object();
    return;
  }
  j.begin_array(Json::Layout::line).number(i->lower).number(i->upper).end_array();
}

void test(Json& j, const TestRow& t) {
  j.begin_object(Json::Layout::line);
  j.key("quantity").string(t.quantity);
  j.key("test").string(test_key(t.test));
  if (t.limit) j.key("within").number(*t.limit);
  j.key("groups").begin_array();
  if (t.all_cases) {
    j.null();
  } else {
    j.string(shown_value(t.group_a));
    if (!t.test_is_paired()) j.string(shown_value(t.group_b));
  }
  j.end_array();
  j.key("n").begin_array().number(t.n_a);
  if (!t.test_is_paired()) j.number(t.n_b);
  j.end_array();
  if (t.not_computed) {
    j.key("not_computed").string(reason_key(*t.not_computed));
    j.end_object();
    return;
  }
  if (t.test == TestKind::fisher_exact) {
    j.key("share_difference");
    if (t.share_difference && *t.share_difference) {
      j.number((*t.share_difference)->difference);
      j.key("share_difference_interval");
      interval(j, (*t.share_difference)->interval);
    } else {
      j.null();
    }
  } else {
    j.key("statistic").number(t.statistic);
  }
  if (t.f) j.key("f").number(*t.f);
  if (t.df1) {
    j.key("df");
    if (t.df2) j.begin_array().number(*t.df1).number(*t.df2).end_array();
    else j.number(*t.df1);
  }
  if (t.exact) j.key("exact").boolean(*t.exact);
  j.key("p").number(t.p);
  j.key("adjusted_p").number(t.adjusted_p);
  j.end_object();
}

void intervals(Json& j, const GroupIntervals& g) {
  j.begin_object();
  j.key("group");
  if (g.all_cases) j.null();
  else j.string(shown_value(g.value));
  for (const QuantityIntervals& q : g.quantities) {
    j.key(quantity_key(q.quantity)).begin_object(Json::Layout::line);
    j.key("n").number(q.n);
    j.key("mean_absolute").number(q.mean_absolute);
    j.key("mean_absolute_interval");
    interval(j, q.mean_absolute_interval);
    for (std::size_t l = 0; l < compared_limits.size(); ++l) {
      j.key(l == 0 ? "share_within_0.50" : "share_within_1.00").number(q.share[l]);
      j.key(l == 0 ? "share_within_0.50_interval" : "share_within_1.00_interval");
      interval(j, q.share_interval[l]);
    }
    j.key("centroid_magnitude_interval");
    if (!q.centroid) {
      interval(j, q.centroid.reason());
      j.key("centroid_meridian_interval");
      interval(j, q.centroid.reason());
    } else {
      interval(j, q.centroid->magnitude);
      j.key("centroid_meridian_interval");
      if (q.centroid->meridian) interval(j, Interval{q.centroid->meridian->from, q.centroid->meridian->to});
      else interval(j, q.centroid->meridian.reason());
    }
    j.end_object();
  }
  j.end_object();
}

}  // namespace

void write_comparisons(Json& j, const Comparisons& c) {
  j.key("compared_column").string(c.column);
  j.key("comparisons").begin_array();
  for (const auto* rows : {&c.between, &c.before_after})
    for (const TestRow& t : *rows) test(j, t);
  j.end_array();
  j.key("comparison_intervals").begin_array();
  for (const GroupIntervals& g : c.intervals) intervals(j, g);
  j.end_array();
}

}  // namespace voran::series

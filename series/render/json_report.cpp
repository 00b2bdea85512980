#include "series/render/json_report.h"

#include "series/render/comparison_json.h"
#include "series/render/json_writer.h"
#include "series/render/outcome_json.h"

namespace voran::series {

namespace {

// A list of objects, one a line, each written by `write` between its braces.
template <typename Items, typename Write>
void object_list(Json& j, const Items& items, const Write& write) {
  j.begin_array();
  for (const auto& item : items) {
    j.begin_object(Json::Layout::line);
    write(item);
    j.end_object();
  }
  j.end_array();
}

void summary(Json& j, const std::string* column, const std::string* value, const Summary& s,
             const OutcomeSummary* outcome) {
  j.begin_object();
  j.key("group_by");
  if (column) j.string(*column);
  else j.null();
  j.key("group");
  if (value) j.string(*value);
  else j.null();
  j.key("n").number(s.n);
  j.key("pre_op"), write_vector_summary(j, s.pre);
  j.key("sia"), write_vector_summary(j, s.sia);
  j.key("wound_sia"), write_vector_summary(j, s.wound_sia);
  j.key("post_op"), write_vector_summary(j, s.post);
  j.key("wtw"), write_mean_sd(j, s.wtw);
  j.key("atw"), write_mean_sd(j, s.atw);
  if (outcome) j.key("outcome"), write_outcome_summary(j, *outcome);
  j.end_object();
}

}  // namespace

std::string json_report(const SeriesResult& r) {
  Json j;
  j.begin_object();
  j.key("format").string("voran-series");
  j.key("version").number(static_cast<std::size_t>(r.outcome ? json_outcome_format_version : json_format_version));
  j.key("rows").begin_object(Json::Layout::line);
  j.key("read").number(r.read).key("used").number(r.used).key("rejected").number(r.rejected);
  j.end_object();
  j.key("files");
  object_list(j, r.files, [&](const FileCounts& f) {
    j.key("file").string(f.file);
    j.key("read").number(f.read).key("used").number(f.used).key("rejected").number(f.rejected);
  });
  j.key("rejected_rows");
  object_list(j, r.rejections, [&](const Rejection& x) {
    j.key("file").string(x.file);
    j.key("line").number(x.line);
    j.key("column").string_or_null(x.column);
    j.key("reason").string(x.reason);
  });
  j.key("rejected_rows_cut").boolean(r.rejections_cut);
  j.key("rejected_by_reason");
  object_list(j, r.rejections_by_reason, [&](const RejectionCount& c) {
    j.key("column").string_or_null(c.column);
    j.key("reason").string(c.reason);
    j.key("rows").number(c.rows);
  });
  if (r.outcome) j.key("outcome_settings"), write_outcome_settings(j, r.outcome_settings);
  j.key("summaries").begin_array();
  summary(j, nullptr, nullptr, r.all, r.outcome ? &r.all_outcome : nullptr);
  for (const GroupSummary& g : r.groups) {
    const std::string value = shown_value(g.value);
    summary(j, &g.column, &value, g.summary, r.outcome ? &g.outcome : nullptr);
  }
  j.end_array();
  if (r.comparisons) write_comparisons(j, *r.comparisons);
  j.end_object();
  return j.finish();
}

}  // namespace voran::series

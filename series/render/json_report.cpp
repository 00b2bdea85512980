#include "series/render/json_report.h"

#include "series/render/comparison_json.h"
#include "series/render/json_writer.h"
#include "series/render/outcome_json.h"

namespace voran::series {

namespace {

// A list of objects, one a line, each written by `write` between its braces;
// a comma follows.
template <typename Items, typename Write>
void object_list(Json& j, const Items& items, const Write& write) {
  j.text += '[';
  bool first = true;
  for (const auto& item : items) {
    j.text += first ? "\n    {" : ",\n    {";
    first = false;
    write(item);
    j.text += '}';
  }
  j.text += items.empty() ? "]," : "\n  ],";
}

void summary(Json& j, const std::string* column, const std::string* value, const Summary& s,
             const OutcomeSummary* outcome) {
  constexpr int depth = 3;
  j.text += "\n    {";
  j.key("group_by", depth);
  if (column) j.string(*column);
  else j.text += "null";
  j.text += ',';
  j.key("group", depth);
  if (value) j.string(*value);
  else j.text += "null";
  j.text += ',';
  j.key("n", depth), j.number(s.n), j.text += ',';
  j.key("pre_op", depth), write_vector_summary(j, s.pre, depth + 1), j.text += ',';
  j.key("sia", depth), write_vector_summary(j, s.sia, depth + 1), j.text += ',';
  j.key("wound_sia", depth), write_vector_summary(j, s.wound_sia, depth + 1), j.text += ',';
  j.key("post_op", depth), write_vector_summary(j, s.post, depth + 1), j.text += ',';
  j.key("wtw", depth), write_mean_sd(j, s.wtw), j.text += ',';
  j.key("atw", depth), write_mean_sd(j, s.atw);
  if (outcome) {
    j.text += ',';
    j.key("outcome", depth), write_outcome_summary(j, *outcome, depth + 1);
  }
  j.text += "\n    }";
}

}  // namespace

std::string json_report(const SeriesResult& r) {
  Json j;
  j.text += '{';
  j.key("format", 1), j.string("voran-series"), j.text += ',';
  j.key("version", 1), j.number(static_cast<std::size_t>(r.outcome ? json_outcome_format_version : json_format_version)), j.text += ',';
  j.key("rows", 1);
  j.text += "{\"read\": ";
  j.number(r.read);
  j.text += ", \"used\": ";
  j.number(r.used);
  j.text += ", \"rejected\": ";
  j.number(r.rejected);
  j.text += "},";
  j.key("files", 1);
  object_list(j, r.files, [&](const FileCounts& f) {
    j.text += "\"file\": ";
    j.string(f.file);
    j.text += ", \"read\": ";
    j.number(f.read);
    j.text += ", \"used\": ";
    j.number(f.used);
    j.text += ", \"rejected\": ";
    j.number(f.rejected);
  });
  j.key("rejected_rows", 1);
  object_list(j, r.rejections, [&](const Rejection& x) {
    j.text += "\"file\": ";
    j.string(x.file);
    j.text += ", \"line\": ";
    j.number(x.line);
    j.text += ", \"column\": ";
    j.string_or_null(x.column);
    j.text += ", \"reason\": ";
    j.string(x.reason);
  });
  j.key("rejected_rows_cut", 1), j.text += r.rejections_cut ? "true," : "false,";
  j.key("rejected_by_reason", 1);
  object_list(j, r.rejections_by_reason, [&](const RejectionCount& c) {
    j.text += "\"column\": ";
    j.string_or_null(c.column);
    j.text += ", \"reason\": ";
    j.string(c.reason);
    j.text += ", \"rows\": ";
    j.number(c.rows);
  });
  if (r.outcome) {
    j.key("outcome_settings", 1), write_outcome_settings(j, r.outcome_settings);
    j.text += ',';
  }
  j.key("summaries", 1);
  j.text += '[';
  summary(j, nullptr, nullptr, r.all, r.outcome ? &r.all_outcome : nullptr);
  for (const GroupSummary& g : r.groups) {
    j.text += ',';
    const std::string value = shown_value(g.value);
    summary(j, &g.column, &value, g.summary, r.outcome ? &g.outcome : nullptr);
  }
  j.text += "\n  ]";
  if (r.comparisons) {
    j.text += ',';
    write_comparisons(j, *r.comparisons);
  }
  j.text += "\n}\n";
  return j.text;
}

}  // namespace voran::series

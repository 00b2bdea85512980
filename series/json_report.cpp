#include "series/json_report.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace voran::series {

namespace {

class Json {
 public:
  std::string text;

  void number(double v) {
    if (!std::isfinite(v)) {
      text += "null";
      return;
    }
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    text.append(buffer, end);
  }
  void number(std::size_t v) { text += std::to_string(v); }
  void number(const std::optional<double>& v) {
    if (v) number(*v);
    else text += "null";
  }
  void string(std::string_view s) {
    text += '"';
    for (unsigned char c : s) {
      switch (c) {
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default:
          if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text += escape;
          } else {
            text += static_cast<char>(c);
          }
      }
    }
    text += '"';
  }
  // An empty text as null.
  void string_or_null(std::string_view s) {
    if (s.empty()) text += "null";
    else string(s);
  }
  // "key": with indentation.
  void key(std::string_view k, int depth) {
    text += '\n';
    text.append(static_cast<std::size_t>(depth) * 2, ' ');
    string(k);
    text += ": ";
  }
};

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

void ellipse(Json& j, const std::optional<Ellipse>& e) {
  if (!e) {
    j.text += "null";
    return;
  }
  j.text += "{\"semi_major\": ";
  j.number(e->semi_major);
  j.text += ", \"semi_minor\": ";
  j.number(e->semi_minor);
  j.text += ", \"angle\": ";
  j.number(e->angle);
  j.text += '}';
}

void vector_summary(Json& j, const VectorSummary& s, int depth) {
  j.text += '{';
  j.key("n", depth), j.number(s.n), j.text += ',';
  j.key("mean_absolute", depth), j.number(s.mean_absolute), j.text += ',';
  j.key("sd_absolute", depth), j.number(s.sd_absolute), j.text += ',';
  j.key("centroid", depth);
  j.text += "{\"x\": ";
  j.number(s.centroid.x);
  j.text += ", \"y\": ";
  j.number(s.centroid.y);
  j.text += ", \"magnitude\": ";
  j.number(s.centroid_magnitude);
  j.text += ", \"meridian\": ";
  j.number(s.centroid_meridian);
  j.text += "},";
  j.key("sd_x", depth), j.number(s.sd_x), j.text += ',';
  j.key("sd_y", depth), j.number(s.sd_y), j.text += ',';
  j.key("covariance", depth), j.number(s.covariance), j.text += ',';
  j.key("sd_combined", depth), j.number(s.sd_combined), j.text += ',';
  j.key("confidence_ellipse", depth), ellipse(j, s.confidence), j.text += ',';
  j.key("prediction_ellipse", depth), ellipse(j, s.prediction), j.text += ',';
  j.key("polygon", depth);
  if (!s.polygon) {
    j.text += "null";
  } else {
    j.text += '[';
    for (std::size_t i = 0; i < s.polygon->size(); ++i) {
      if (i != 0) j.text += ", ";
      j.text += '[';
      j.number((*s.polygon)[i].x);
      j.text += ", ";
      j.number((*s.polygon)[i].y);
      j.text += ']';
    }
    j.text += ']';
  }
  j.text += ',';
  j.key("cumulative", depth);
  j.text += '[';
  for (std::size_t i = 0; i < cumulative_limits.size(); ++i) {
    if (i != 0) j.text += ", ";
    j.text += "{\"up_to\": ";
    j.number(cumulative_limits[i]);
    j.text += ", \"percent\": ";
    j.number(s.cumulative_percent[i]);
    j.text += '}';
  }
  j.text += ']';
  j.text += '\n';
  j.text.append(static_cast<std::size_t>(depth - 1) * 2, ' ');
  j.text += '}';
}

void mean_sd(Json& j, const MeanSd& m) {
  j.text += "{\"n\": ";
  j.number(m.n);
  j.text += ", \"mean\": ";
  j.number(m.mean);
  j.text += ", \"sd\": ";
  j.number(m.sd);
  j.text += '}';
}

void summary(Json& j, const std::string* column, const std::string* value, const Summary& s) {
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
  j.key("pre_op", depth), vector_summary(j, s.pre, depth + 1), j.text += ',';
  j.key("sia", depth), vector_summary(j, s.sia, depth + 1), j.text += ',';
  j.key("wound_sia", depth), vector_summary(j, s.wound_sia, depth + 1), j.text += ',';
  j.key("post_op", depth), vector_summary(j, s.post, depth + 1), j.text += ',';
  j.key("wtw", depth), mean_sd(j, s.wtw), j.text += ',';
  j.key("atw", depth), mean_sd(j, s.atw);
  j.text += "\n    }";
}

}  // namespace

std::string json_report(const SeriesResult& r) {
  Json j;
  j.text += '{';
  j.key("format", 1), j.string("voran-series"), j.text += ',';
  j.key("version", 1), j.number(static_cast<std::size_t>(json_format_version)), j.text += ',';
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
  j.key("summaries", 1);
  j.text += '[';
  summary(j, nullptr, nullptr, r.all);
  for (const GroupSummary& g : r.groups) {
    j.text += ',';
    const std::string value = shown_value(g.value);
    summary(j, &g.column, &value, g.summary);
  }
  j.text += "\n  ]\n}\n";
  return j.text;
}

}  // namespace voran::series

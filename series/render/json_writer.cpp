#include "series/render/json_writer.h"

#include <cmath>

#include "series/core/number_text.h"

namespace voran::series {

void Json::number(double v) {
  if (!std::isfinite(v)) {
    text += "null";
    return;
  }
  append_shortest(text, v);
}

void Json::number(std::size_t v) { text += std::to_string(v); }

void Json::number(const std::optional<double>& v) {
  if (v) number(*v);
  else text += "null";
}

void Json::string(std::string_view s) {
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
          text += "\\u00";
          text += hex(c, 2);
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  text += '"';
}

void Json::string_or_null(std::string_view s) {
  if (s.empty()) text += "null";
  else string(s);
}

void Json::key(std::string_view k, int depth) {
  text += '\n';
  text.append(static_cast<std::size_t>(depth) * 2, ' ');
  string(k);
  text += ": ";
}

namespace {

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

}  // namespace

void write_vector_summary(Json& j, const VectorSummary& s, int depth) {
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
  write_percents_within(j, "up_to", cumulative_limits, s.cumulative_percent);
  j.text += '\n';
  j.text.append(static_cast<std::size_t>(depth - 1) * 2, ' ');
  j.text += '}';
}

void write_mean_sd(Json& j, const MeanSd& m) {
  j.text += "{\"n\": ";
  j.number(m.n);
  j.text += ", \"mean\": ";
  j.number(m.mean);
  j.text += ", \"sd\": ";
  j.number(m.sd);
  j.text += '}';
}

void write_percents_within(Json& j, std::string_view limit_key, std::span<const double> limits,
                           std::span<const double> percents) {
  j.text += '[';
  for (std::size_t i = 0; i < limits.size(); ++i) {
    if (i != 0) j.text += ", ";
    j.text += '{';
    j.string(limit_key);
    j.text += ": ";
    j.number(limits[i]);
    j.text += ", \"percent\": ";
    j.number(percents[i]);
    j.text += '}';
  }
  j.text += ']';
}

}  // namespace voran::series

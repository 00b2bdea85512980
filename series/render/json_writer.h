// json_writer: the JSON documents of a series run, written through
// RapidJSON's writer, which escapes the strings, prints the whole numbers
// and keeps count of what each container holds. Laid out as the documents
// always were: a container opened with Layout::lines holds one member a
// line, indented two spaces a level; one opened with Layout::line (and all
// inside it) stays on one line, ", " and ": " between its members. Numbers
// in their shortest round-trip text, null when not finite.
//
// Also the objects every summary shares: a vector summary, a mean with its
// SD, a list of shares within limits.
//
// Needs: summary, number_text, RapidJSON.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "series/core/summary.h"

namespace voran::series {

class Json {
 public:
  enum class Layout { lines, line };

  Json();
  ~Json();
  Json(const Json&) = delete;
  Json& operator=(const Json&) = delete;

  // Each returns the writer, so that a key and its value make one line:
  // j.key("n").number(n).
  Json& begin_object(Layout layout = Layout::lines);
  Json& end_object();
  Json& begin_array(Layout layout = Layout::lines);
  Json& end_array();
  Json& key(std::string_view k);

  Json& number(double v);
  Json& number(std::size_t v);
  // Empty as null.
  Json& number(const std::optional<double>& v);
  Json& string(std::string_view s);
  // An empty text as null.
  Json& string_or_null(std::string_view s);
  Json& boolean(bool b);
  Json& null();

  // The whole document, with a line end after it.
  std::string finish();

 private:
  class Writer;
  std::unique_ptr<Writer> writer_;
  std::string number_text_;
};

// The object of one quantity's figures.
void write_vector_summary(Json& j, const VectorSummary& s);

// {"n": ..., "mean": ..., "sd": ...}
void write_mean_sd(Json& j, const MeanSd& m);

// [{"<limit_key>": limits[0], "percent": percents[0]}, ...] on one line.
void write_percents_within(Json& j, std::string_view limit_key, std::span<const double> limits,
                           std::span<const double> percents);

}  // namespace voran::series

// json_writer: the pieces the JSON documents of a series run are written
// with: numbers in their shortest round-trip text (null when undefined or not
// finite), escaped strings, indented keys, and the objects every summary
// shares (a vector summary, a mean with its SD).
//
// Needs: summary.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "series/core/summary.h"

namespace voran::series {

class Json {
 public:
  std::string text;

  void number(double v);
  void number(std::size_t v);
  void number(const std::optional<double>& v);
  void string(std::string_view s);
  // An empty text as null.
  void string_or_null(std::string_view s);
  // "key": on a new line, indented by depth.
  void key(std::string_view k, int depth);
};

// The object of one quantity's figures, its keys at `depth`.
void write_vector_summary(Json& j, const VectorSummary& s, int depth);

// {"n": ..., "mean": ..., "sd": ...}
void write_mean_sd(Json& j, const MeanSd& m);

// [{"<limit_key>": limits[0], "percent": percents[0]}, ...] on one line.
void write_percents_within(Json& j, std::string_view limit_key, std::span<const double> limits,
                           std::span<const double> percents);

}  // namespace voran::series

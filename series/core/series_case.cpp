#include "series/core/series_case.h"

#include <algorithm>
#include <cmath>

#include "calculator/case_fields.h"
#include "series/input/column_names.h"

namespace voran::series {

namespace {

enum class Kind { k, axis, wound };
constexpr std::array<Kind, 7> column_kinds{Kind::k, Kind::axis, Kind::k, Kind::k, Kind::axis, Kind::k, Kind::wound};

// Where the second meridians' problems are numbered: after the outcome
// columns.
constexpr std::size_t second_axis_column = reading_columns.size() + outcome_columns.size();

}  // namespace

bool take_case(const std::array<std::string_view, 7>& texts, ReadingCache& cache, SeriesCase& taken,
               RowProblem& problem, bool decimal_comma, bool mirror, const SecondAxes* second) {
  std::array<float, 7> values{};
  std::string pointed;  // a reading with its decimal comma made a point
  // The reading of the text in column i; false with the problem when there
  // is none.
  auto read = [&](std::size_t i, std::string_view text, Reading& reading) {
    if (decimal_comma && text.find(',') != std::string_view::npos) {
      if (text.find('.') != std::string_view::npos) {
        problem.column = i;
        problem.reason = "both a decimal comma and a point: \"" + std::string(text) + "\"";
        return false;
      }
      pointed.assign(text);
      std::replace(pointed.begin(), pointed.end(), ',', '.');
      reading = cache.read(pointed);
    } else {
      reading = cache.read(text);
    }
    if (reading.status == ReadingStatus::ok) return true;
    problem.column = i;
    problem.reason = reading.status == ReadingStatus::missing ? std::string("missing value")
                                                               : "not a number: \"" + std::string(text) + "\"";
    return false;
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Reading reading;
    if (!read(i, texts[i], reading)) return false;
    float value = reading.value;
    switch (column_kinds[i]) {
      case Kind::k:
        if (!(value > 30.0f && value < 60.0f)) {
          problem.column = i;
          problem.reason = "K out of range (30, 60): " + std::string(texts[i]);
          return false;
        }
        break;
      case Kind::axis: value = reduce_degrees(value, 180); break;
      case Kind::wound: value = reduce_degrees(value, 360); break;
    }
    values[i] = value;
  }
  // A second meridian is at right angles to the first, less than 5 degrees
  // off.
  for (std::size_t k = 0; second != nullptr && k < 2; ++k) {
    const std::string_view text = (*second)[k];
    if (text.empty()) continue;
    Reading reading;
    if (!read(second_axis_column + k, text, reading)) return false;
    const double first = values[k == 0 ? 1 : 4];
    const double off = wrap_90(static_cast<double>(reduce_degrees(reading.value, 180)) - first - 90);
    if (std::fabs(off) >= 5) {
      problem.column = second_axis_column + k;
      problem.reason = "meridians not perpendicular: " + std::string(texts[k == 0 ? 1 : 4]) + " and " + std::string(text);
      return false;
    }
  }
  if (mirror) {
    // A <- 180 - A, reduced as the dialogue reduces a typed axis or wound.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (column_kinds[i] != Kind::k) values[i] = reduce_degrees(180.0L - values[i], column_kinds[i] == Kind::axis ? 180 : 360);
  }
  CaseReadings& r = taken.readings;
  r = CaseReadings{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
  if (r.entry_pre_k1 == r.entry_pre_k2) r.entry_pre_axis1 = 0;
  if (r.entry_post_k1 == r.entry_post_k2) r.entry_post_axis1 = 0;
  compute_case(r, taken.result);
  taken.vectors = case_vectors(r, taken.result);
  return true;
}

std::string_view problem_column_name(std::size_t column) {
  if (column < reading_columns.size()) return reading_columns[column];
  if (column < second_axis_column) return outcome_columns[column - reading_columns.size()];
  return column == second_axis_column ? pre_axis2_column : post_axis2_column;
}

CaseVectors case_vectors(const CaseReadings& readings, const CaseResult& result) {
  CaseVectors v;
  v.pre = double_angle(result.pre_cyl, result.pre_axis);
  v.post = double_angle(result.post_cyl, result.post_axis);
  v.sia = {v.post.x - v.pre.x, v.post.y - v.pre.y};
  v.wound_sia = referred_to_meridian(v.sia, static_cast<double>(readings.entry_wound));
  v.wtw = result.wtw;
  v.atw = result.atw;
  return v;
}

}  // namespace voran::series

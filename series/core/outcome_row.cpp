#include "series/core/outcome_row.h"

#include <charconv>
#include <cmath>

#include "series/core/number_text.h"

namespace voran::series {

namespace {

bool same_letters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// A number as the readings are read, with the '+' refractions are written with.
Reading read_number(std::string_view text, ReadingCache& cache) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return {ReadingStatus::not_a_number, 0};
  }
  return cache.read(text);
}

struct CellReader {
  const OutcomeTexts& texts;
  ReadingCache& cache;
  std::size_t& column;
  std::string& reason;

  bool empty(std::size_t c) const { return texts[c].empty(); }

  bool fail(std::size_t c, std::string why) {
    column = c;
    reason = std::move(why);
    return false;
  }

  // A number within [low, high] (unit printed after the limits, if any).
  bool number(std::size_t c, const char* name, double low, double high, const char* unit, double& value) {
    const Reading reading = read_number(texts[c], cache);
    if (reading.status == ReadingStatus::missing) return fail(c, "missing value");
    if (reading.status != ReadingStatus::ok) return fail(c, "not a number: \"" + std::string(texts[c]) + "\"");
    value = reading.value;
    if (!(value >= low && value <= high))
      return fail(c, name + std::string(" out of range [") + significant(low) + ", " + significant(high) + "]" + unit +
                         ": " + std::string(texts[c]));
    return true;
  }

  bool axis(std::size_t c, double& value) {
    const Reading reading = read_number(texts[c], cache);
    if (reading.status == ReadingStatus::missing) return fail(c, "missing value");
    if (reading.status != ReadingStatus::ok) return fail(c, "not a number: \"" + std::string(texts[c]) + "\"");
    value = wrap_180(reading.value);
    return true;
  }

  // A cylinder and its axis; the axis may be left empty with no cylinder.
  bool cylinder(std::size_t cyl_column, std::size_t axis_column, double& cyl, double& at) {
    cyl = 0;
    at = 0;
    if (!empty(cyl_column) && !number(cyl_column, "cylinder", -15, 15, "", cyl)) return false;
    if (empty(axis_column) && cyl == 0) return true;
    if (empty(cyl_column)) return fail(cyl_column, "missing value");
    return axis(axis_column, at);
  }

  // A refraction, absent when its three cells are empty; a sphere alone is
  // a refraction without cylinder.
  bool refraction(std::size_t first, std::optional<Refraction>& out) {
    out.reset();
    if (empty(first) && empty(first + 1) && empty(first + 2)) return true;
    Refraction r;
    if (!number(first, "sphere", -30, 30, "", r.sphere)) return false;
    if (!cylinder(first + 1, first + 2, r.cylinder, r.axis)) return false;
    out = r;
    return true;
  }
};

}  // namespace

std::optional<Astigmatism> parse_astigmatism(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view part, double& value) {
    if (part.starts_with('+')) part.remove_prefix(1);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return !part.empty() && error == std::errc() && end == part.data() + part.size() && std::isfinite(value);
  };
  Astigmatism a;
  if (!number(text.substr(0, at), a.magnitude) || !number(text.substr(at + 1), a.meridian)) return std::nullopt;
  if (a.magnitude < 0) {
    a.magnitude = -a.magnitude;
    a.meridian += 90;
  }
  a.meridian = wrap_180(a.meridian);
  return a;
}

Eye eye_of(std::string_view text) {
  for (std::string_view right : {"od", "r", "right"})
    if (same_letters(text, right)) return Eye::right;
  for (std::string_view left : {"os", "l", "left"})
    if (same_letters(text, left)) return Eye::left;
  return Eye::unknown;
}

bool take_outcome_row(const OutcomeTexts& texts, ReadingCache& cache, const OutcomeSettings& settings, bool mirror,
                      OutcomeRow& row, std::size_t& column, std::string& reason) {
  CellReader read{texts, cache, column, reason};
  row = OutcomeRow{};
  auto meridian = [mirror](double degrees) { return mirror ? mirrored_meridian(degrees) : degrees; };

  if (read.empty(target_cyl_column) && read.empty(target_axis_column)) {
    if (settings.target) row.target = double_angle(settings.target->magnitude, meridian(settings.target->meridian));
  } else {
    double cyl = 0, at = 0;
    if (read.empty(target_cyl_column)) return read.fail(target_cyl_column, "missing value");
    if (!read.cylinder(target_cyl_column, target_axis_column, cyl, at)) return false;
    // A negative target cylinder is minus-cylinder notation.
    const Refraction plus = plus_cylinder({0, cyl, at});
    row.target = double_angle(plus.cylinder, meridian(plus.axis));
  }
  if (!read.refraction(pre_mr_sphere_column, row.pre_refraction)) return false;
  if (!read.refraction(post_mr_sphere_column, row.post_refraction)) return false;
  for (auto* r : {&row.pre_refraction, &row.post_refraction})
    if (*r) (*r)->axis = meridian((*r)->axis);
  row.vertex_mm = settings.vertex_mm;
  if (!read.empty(vertex_column) && !read.number(vertex_column, "vertex", 0, 20, " mm", row.vertex_mm)) return false;
  return true;
}

}  // namespace voran::series

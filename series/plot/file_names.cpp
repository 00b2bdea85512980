// file_names: picture file names.
#include "series/plot/file_names.h"

#include <cstdint>
#include <map>
#include <set>

#include "series/core/number_text.h"

namespace voran::plot {

std::optional<Format> parse_format(std::string_view text) {
  if (text == "png") return Format::png;
  if (text == "svg") return Format::svg;
  return std::nullopt;
}

std::string_view extension(Format format) { return format == Format::png ? "png" : "svg"; }

std::string_view file_quantity(Quantity quantity) {
  switch (quantity) {
    case Quantity::preop: return "preop";
    case Quantity::sia: return "sia";
    case Quantity::wound_sia: return "wound-sia";
    case Quantity::postop: return "postop";
    case Quantity::refractive_preop: return "refractive-preop";
    case Quantity::refractive_postop: return "refractive-postop";
    case Quantity::prediction_error: return "prediction-error";
  }
  return {};
}

std::string_view file_quantity(CumulativeKind kind) {
  switch (kind) {
    case CumulativeKind::astigmatism: return "astigmatism-cumulative";
    case CumulativeKind::sia: return "sia-cumulative";
    case CumulativeKind::prediction_error: return "prediction-error-cumulative";
  }
  return {};
}

std::string_view file_quantity(OutcomeChart chart, Basis basis) {
  if (chart == OutcomeChart::correction) return basis == Basis::corneal ? "corneal-tia-sia" : "refractive-tia-sia";
  return basis == Basis::corneal ? "corneal-angle-of-error" : "refractive-angle-of-error";
}

namespace {

std::string safe_part(std::string_view text) {
  std::string name;
  for (unsigned char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_';
    name += kept ? static_cast<char>(c) : '_';
  }
  if (name.empty()) return "_";
  if (name.front() == '.') name.front() = '_';
  return name;
}

// Eight hex digits of the text's FNV-1a hash: enough to tell apart the few
// values that share a name.
std::string short_hash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return series::hex((h ^ (h >> 32)) & 0xFFFFFFFFu, 8);
}

// The safe text cut to leave room for "_" and the hash of the whole text.
std::string hashed_part(std::string_view text, std::string_view hashed_text) {
  const std::string safe = safe_part(text);
  const std::string hash = short_hash(hashed_text);
  return safe.substr(0, max_name_part - hash.size() - 1) + "_" + hash;
}

std::string part(std::string_view text) {
  const std::string safe = safe_part(text);
  return safe.size() > max_name_part ? hashed_part(text, text) : safe;
}

// The group part a picture of all cases would seem to have: all-wound-sia
// reads as group "all-wound" and quantity "sia".
bool taken_by_all_cases(const std::string& name) {
  for (std::string_view q : {file_quantity(Quantity::preop), file_quantity(Quantity::sia),
                             file_quantity(Quantity::wound_sia), file_quantity(Quantity::postop),
                             file_quantity(CumulativeKind::astigmatism), file_quantity(CumulativeKind::sia),
                             file_quantity(Quantity::refractive_preop), file_quantity(Quantity::refractive_postop),
                             file_quantity(Quantity::prediction_error),
                             file_quantity(CumulativeKind::prediction_error),
                             file_quantity(OutcomeChart::correction, Basis::corneal),
                             file_quantity(OutcomeChart::correction, Basis::refractive),
                             file_quantity(OutcomeChart::angle_of_error, Basis::corneal),
                             file_quantity(OutcomeChart::angle_of_error, Basis::refractive)}) {
    const std::string all_cases = std::string(all_cases_file_group) + "-" + std::string(q);
    if (all_cases.size() > name.size() + 1 && all_cases.starts_with(name) && all_cases[name.size()] == '-') return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> group_file_names(const std::vector<GroupKey>& groups) {
  const auto key = [](const GroupKey& group) { return group.column + std::string(1, '\0') + group.value; };
  std::vector<std::string> names;
  std::map<std::string, std::set<std::string>> groups_named;  // the groups that would share each name
  for (const GroupKey& group : groups) {
    names.push_back(part(group.column) + "-" + part(group.value));
    groups_named[names.back()].insert(key(group));
  }
  std::set<std::string> taken;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups_named[names[i]].size() > 1 || taken_by_all_cases(names[i]))
      names[i] = part(groups[i].column) + "-" + hashed_part(groups[i].value, key(groups[i]));
    const std::string base = names[i];
    for (int copy = 2; taken.count(names[i]) != 0; ++copy) names[i] = base + "_" + std::to_string(copy);
    taken.insert(names[i]);
  }
  return names;
}

std::string picture_file_name(std::string_view group, std::string_view quantity, Format format) {
  return std::string(group) + "-" + std::string(quantity) + "." + std::string(extension(format));
}

}  // namespace voran::plot

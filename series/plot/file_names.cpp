// file_names: picture file names.
#include "series/plot/file_names.h"

#include <set>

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
  }
  return {};
}

std::string_view file_quantity(CumulativeKind kind) {
  return kind == CumulativeKind::sia ? "sia-cumulative" : "astigmatism-cumulative";
}

namespace {

std::string safe_name(std::string_view value) {
  std::string name;
  for (unsigned char c : value) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_';
    name += kept ? static_cast<char>(c) : '_';
  }
  if (name.empty()) return "_";
  if (name.front() == '.') name.front() = '_';
  return name;
}

}  // namespace

std::vector<std::string> safe_group_names(const std::vector<std::string>& values) {
  std::set<std::string> taken = {std::string(all_cases_file_group)};
  std::vector<std::string> names;
  for (const std::string& value : values) {
    const std::string base = safe_name(value);
    std::string name = base;
    for (int copy = 2; taken.count(name) != 0; ++copy) name = base + "_" + std::to_string(copy);
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

std::string picture_file_name(std::string_view group, std::string_view quantity, Format format) {
  return std::string(group) + "-" + std::string(quantity) + "." + std::string(extension(format));
}

}  // namespace voran::plot

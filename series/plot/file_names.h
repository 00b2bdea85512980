// file_names: the names of the picture files, `<group>-<quantity>.<format>`,
// e.g. all-sia.png or temporal-wound-sia.svg.
//
// Needs: figures.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "series/plot/figures.h"

namespace voran::plot {

enum class Format { png, svg };

// "png" or "svg"; nothing for any other text.
std::optional<Format> parse_format(std::string_view text);
std::string_view extension(Format format);

// The quantity part of a file name: "preop", "sia", "wound-sia", "postop",
// "astigmatism-cumulative", "sia-cumulative".
std::string_view file_quantity(Quantity quantity);
std::string_view file_quantity(CumulativeKind kind);

// The name of the group of all cases.
inline constexpr std::string_view all_cases_file_group = "all";

// Group values made safe for file names, one per value, all different from
// one another and from "all": ASCII letters, digits, '.' and '_' stay, every
// other byte becomes '_' (so the '-' before the quantity cannot come from a
// value), a leading '.' becomes '_', an empty value is "_", and a name met
// before gets "_2", "_3", ... appended.
std::vector<std::string> safe_group_names(const std::vector<std::string>& values);

std::string picture_file_name(std::string_view group, std::string_view quantity, Format format);

}  // namespace voran::plot

// file_names: the names of the picture files, `<group>-<quantity>.<format>`,
// where the group is `all` for all cases and `<column>-<value>` for a group
// of a grouping column: all-sia.png, incision-temporal-wound-sia.svg.
//
// Needs: figures, number_text (the hash's hex digits).
#pragma once

#include <cstddef>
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
// "refractive-preop", "refractive-postop", "prediction-error",
// "astigmatism-cumulative", "sia-cumulative", "prediction-error-cumulative";
// and of each basis of an outcome analysis "corneal-tia-sia",
// "corneal-angle-of-error", "refractive-tia-sia", "refractive-angle-of-error".
std::string_view file_quantity(Quantity quantity);
std::string_view file_quantity(CumulativeKind kind);
enum class OutcomeChart { correction, angle_of_error };
std::string_view file_quantity(OutcomeChart chart, Basis basis);

// The name of the group of all cases.
inline constexpr std::string_view all_cases_file_group = "all";

// A group of a grouping column, as the user wrote both.
struct GroupKey {
  std::string column;
  std::string value;
};

// The longest column or value part of a name.
inline constexpr std::size_t max_name_part = 64;

// The group part of each group's picture names, `<column>-<value>`, each
// part made safe: ASCII letters, digits, '.' and '_' stay, every other byte
// becomes '_' (so a '-' can only be the one between the parts or before the
// quantity), a leading '.' becomes '_', an empty text is "_". A part longer
// than max_name_part bytes is cut and ends in '_' and a short hash of the
// whole text; so does the value of every group whose name would otherwise be
// another group's, or would make a picture of all cases' name. A group
// given twice gets "_2", "_3", ... appended.
std::vector<std::string> group_file_names(const std::vector<GroupKey>& groups);

std::string picture_file_name(std::string_view group, std::string_view quantity, Format format);

}  // namespace voran::plot

// column_names: the columns voran-series reads and the names a table gives
// them. A device's export or a clinic's spreadsheet names its columns its own
// way ("K1 pre", "Axis"); a mapping NAME=HEADER, from the command line or a
// small file written once per export, says which header text stands for
// which column. Header texts match without regard to letter case and the
// spaces around them.
//
// Needs: case_fields (the reading columns), text_encoding and line_ends (a
// mapping file is read as the tables are).
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace voran::series {

// The optional columns that give the second meridian of each keratometry.
inline constexpr std::string_view pre_axis2_column = "pre_axis2";
inline constexpr std::string_view post_axis2_column = "post_axis2";

// The outcome columns, in the order a row's cells are checked after the
// seven readings (the eye, which decides the mirroring, before them).
inline constexpr std::array<std::string_view, 10> outcome_columns{
    "eye",            "target_cyl",      "target_axis",  "pre_mr_sphere",    "pre_mr_cylinder",
    "pre_mr_axis",    "post_mr_sphere",  "post_mr_cylinder", "post_mr_axis", "vertex"};

enum OutcomeColumn : std::size_t {
  eye_column,
  target_cyl_column,
  target_axis_column,
  pre_mr_sphere_column,
  pre_mr_cylinder_column,
  pre_mr_axis_column,
  post_mr_sphere_column,
  post_mr_cylinder_column,
  post_mr_axis_column,
  vertex_column,
};

// Every column a mapping may name: the reading columns, the optional ones and
// the outcome columns.
const std::vector<std::string_view>& series_columns();

// A header text as it is compared: trimmed of spaces and tabs, lower case.
std::string header_key(std::string_view text);

class ColumnNames {
 public:
  // One "NAME=HEADER". Returns an empty text or the reason it is refused.
  std::string add(std::string_view mapping);
  // A mapping file: one NAME=HEADER a line, in any encoding a table may
  // have; empty lines and lines beginning with '#' are passed over. Returns an empty text or "FILE:LINE: reason".
  std::string add_file(const std::string& path);
  // The header text that stands for the column (its own name unless
  // mapped), as header_key gives it.
  std::string key_of(std::string_view column) const;
  // The header text as the user wrote it, for messages.
  std::string text_of(std::string_view column) const;

 private:
  std::map<std::string, std::string, std::less<>> headers_;  // column -> header text as given
};

}  // namespace voran::series

// outcome_row: the outcome columns of a series table and their reading: the
// eye, the target astigmatism, the pre-op and post-op manifest refractions
// and the vertex distance. Every cell that holds text must be a number in
// range (read as the readings are, a leading '+' allowed); a refraction or
// target whose cells are all empty is absent from the row, and so are the
// analyses that need it.
//
// Needs: reading (the number reader and its cache), refraction, geometry,
// number_text.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "series/core/geometry.h"
#include "series/core/reading.h"
#include "series/core/refraction.h"
#include "series/input/column_names.h"

namespace voran::series {

using OutcomeTexts = std::array<std::string_view, outcome_columns.size()>;

// An astigmatism as the command line gives it: magnitude @ meridian.
struct Astigmatism {
  double magnitude = 0;
  double meridian = 0;
};

// "0.5@90", "-0.75@180" (a negative magnitude is minus-cylinder notation,
// turned into plus form); nothing for any other text.
std::optional<Astigmatism> parse_astigmatism(std::string_view text);

// What the command line sets for the outcome analysis.
struct OutcomeSettings {
  std::optional<Astigmatism> target;  // for rows without target cells
  double vertex_mm = 12;              // for rows without a vertex cell
  bool mirror_left = false;           // reflect every meridian of a left eye
};

enum class Eye { unknown, right, left };

// OD, R, right: the right eye; OS, L, left: the left (any letter case).
Eye eye_of(std::string_view text);

// The outcome cells of one row, read.
struct OutcomeRow {
  std::optional<Vec2> target;               // plus form, mirrored when asked
  std::optional<Refraction> pre_refraction;  // as given, axes mirrored when asked
  std::optional<Refraction> post_refraction;
  double vertex_mm = 12;
};

// Reads the cells (an absent column's text is empty). `mirror` reflects
// every axis (the row is a left eye under --mirror-left). Returns false with
// the column (an OutcomeColumn) and the reason for the first cell that
// cannot be taken.
bool take_outcome_row(const OutcomeTexts& texts, ReadingCache& cache, const OutcomeSettings& settings, bool mirror,
                      OutcomeRow& row, std::size_t& column, std::string& reason);

}  // namespace voran::series

// picture_groups: which groups of a run get pictures. A grouping by a column
// with many values would bury the report under its pictures, so each
// grouping pictures at most a limit of its groups, the largest first; the
// summaries still cover every group, and the groups left out are named.
//
// Needs: series_run (the groups and their sizes).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "series/engine/series_run.h"

namespace voran::series {

inline constexpr std::size_t default_plot_groups = 12;

// One flag per entry of result.groups: true where the group gets pictures.
// Of each grouping column, the `limit` groups with the most cases do; of
// equal sizes, the one met first in result.groups.
std::vector<bool> groups_with_pictures(const SeriesResult& result, std::size_t limit);

// A line for each grouping that lost groups, naming them:
// "No pictures for 2 of 14 groups of surgeon (at most 12 a grouping): A, B".
// Empty when every group has its pictures.
std::string groups_without_pictures_text(const SeriesResult& result, const std::vector<bool>& pictured,
                                         std::size_t limit);

}  // namespace voran::series

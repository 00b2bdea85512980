#include "series/render/picture_groups.h"

#include <algorithm>
#include <numeric>

namespace voran::series {

namespace {

// The index ranges of result.groups that share a grouping column: the run
// lists the groups of one column together.
template <typename F>
void for_each_grouping(const SeriesResult& result, F&& f) {
  std::size_t begin = 0;
  while (begin < result.groups.size()) {
    std::size_t end = begin + 1;
    while (end < result.groups.size() && result.groups[end].column == result.groups[begin].column) ++end;
    f(begin, end);
    begin = end;
  }
}

}  // namespace

std::vector<bool> groups_with_pictures(const SeriesResult& result, std::size_t limit) {
  std::vector<bool> pictured(result.groups.size(), false);
  for_each_grouping(result, [&](std::size_t begin, std::size_t end) {
    std::vector<std::size_t> order(end - begin);
    std::iota(order.begin(), order.end(), begin);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return result.groups[a].summary.n > result.groups[b].summary.n;
    });
    for (std::size_t i = 0; i < order.size() && i < limit; ++i) pictured[order[i]] = true;
  });
  return pictured;
}

std::string groups_without_pictures_text(const SeriesResult& result, const std::vector<bool>& pictured,
                                         std::size_t limit) {
  std::string text;
  for_each_grouping(result, [&](std::size_t begin, std::size_t end) {
    std::string names;
    std::size_t left_out = 0;
    for (std::size_t i = begin; i < end; ++i) {
      if (pictured[i]) continue;
      names += (left_out++ == 0 ? "" : ", ") + shown_value(result.groups[i].value);
    }
    if (left_out == 0) return;
    text += "No pictures for " + std::to_string(left_out) + " of " + std::to_string(end - begin) + " groups of " +
            result.groups[begin].column + " (at most " + std::to_string(limit) + " a grouping, --plot-groups): " +
            names + "\n";
  });
  return text;
}

}  // namespace voran::series

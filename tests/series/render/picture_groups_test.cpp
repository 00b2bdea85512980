// Which groups get pictures: the largest of each grouping up to the limit,
// ties to the group met first, and the line naming the ones left out.
#include "series/render/picture_groups.h"

#include <gtest/gtest.h>

namespace voran::series {
namespace {

SeriesResult groups(std::initializer_list<std::tuple<const char*, const char*, std::size_t>> list) {
  SeriesResult result;
  for (const auto& [column, value, n] : list) {
    GroupSummary group{column, value, {}};
    group.summary.n = n;
    result.groups.push_back(group);
  }
  return result;
}

TEST(PictureGroups, TheLargestOfEachGroupingUpToTheLimit) {
  const SeriesResult result = groups({{"surgeon", "A", 5},
                                      {"surgeon", "B", 9},
                                      {"surgeon", "C", 5},
                                      {"surgeon", "D", 7},
                                      {"eye", "OD", 1},
                                      {"eye", "OS", 2}});
  struct Case {
    std::size_t limit;
    std::vector<bool> pictured;
  };
  for (const Case& c : {Case{0, {false, false, false, false, false, false}},
                        Case{1, {false, true, false, false, false, true}},
                        // A and C tie at 5: A comes first.
                        Case{3, {true, true, false, true, true, true}},
                        Case{12, {true, true, true, true, true, true}}}) {
    SCOPED_TRACE(c.limit);
    EXPECT_EQ(groups_with_pictures(result, c.limit), c.pictured);
  }
  EXPECT_EQ(groups_without_pictures_text(result, groups_with_pictures(result, 2), 2),
            "No pictures for 2 of 4 groups of surgeon (at most 2 a grouping, --plot-groups): A, C\n");
  EXPECT_EQ(groups_without_pictures_text(result, groups_with_pictures(result, 4), 4), "");
}

}  // namespace
}  // namespace voran::series

#include "series/plot/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voran::plot {
namespace {

TEST(FileNames, GroupValuesBecomeSafeAndDistinct) {
  const std::vector<std::string> values = {"temporal", "Dr. Müller", "../etc/passwd", "",
                                           "all",      "a/b",        "a_b",           "superior-nasal",
                                           ".hidden",  "temporal"};
  const std::vector<std::string> expected = {"temporal", "Dr._M__ller", "_._etc_passwd", "_",
                                             "all_2",    "a_b",         "a_b_2",         "superior_nasal",
                                             "_hidden",  "temporal_2"};
  EXPECT_EQ(safe_group_names(values), expected);
}

TEST(FileNames, NameTheGroupAndTheQuantity) {
  EXPECT_EQ(picture_file_name("all", file_quantity(Quantity::sia), Format::png), "all-sia.png");
  EXPECT_EQ(picture_file_name("temporal", file_quantity(Quantity::wound_sia), Format::svg),
            "temporal-wound-sia.svg");
  EXPECT_EQ(picture_file_name("all", file_quantity(CumulativeKind::astigmatism), Format::png),
            "all-astigmatism-cumulative.png");
  EXPECT_EQ(parse_format("svg"), Format::svg);
  EXPECT_EQ(parse_format("png"), Format::png);
  EXPECT_EQ(parse_format("PNG"), std::nullopt);
  EXPECT_EQ(parse_format("jpg"), std::nullopt);
}

}  // namespace
}  // namespace voran::plot

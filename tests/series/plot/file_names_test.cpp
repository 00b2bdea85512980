#include "series/plot/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voran::plot {
namespace {

// Every group's pictures get a name of their own that says the column and
// the value: made safe, cut to 64 bytes, and hashed where cut or where two
// groups would share a name.
TEST(FileNames, GroupNamesSayColumnAndValueAndNeverMeet) {
  const std::string long_value(300, 'x');
  const std::vector<GroupKey> groups = {
      {"incision", "temporal"}, {"surgeon", "Dr. Müller"}, {"site", "../etc/passwd"}, {"site", ""},
      {"site", ".hidden"},      {"eye", "1"},              {"visit", "1"},            {"site", "a/b"},
      {"site", "a_b"},          {"all", "wound"},          {"site", long_value},      {"site", long_value + "y"},
      {"incision", "temporal"},
  };
  const std::vector<std::string> names = group_file_names(groups);
  ASSERT_EQ(names.size(), groups.size());
  EXPECT_EQ(names[0], "incision-temporal");
  EXPECT_EQ(names[1], "surgeon-Dr._M__ller");
  EXPECT_EQ(names[2], "site-_._etc_passwd");
  EXPECT_EQ(names[3], "site-_");
  EXPECT_EQ(names[4], "site-_hidden");
  EXPECT_EQ(names[5], "eye-1");
  EXPECT_EQ(names[6], "visit-1");
  // Two values that would give one name both get a hash.
  EXPECT_TRUE(names[7].starts_with("site-a_b_") && names[7].size() == 4 + 1 + 3 + 1 + 8) << names[7];
  EXPECT_TRUE(names[8].starts_with("site-a_b_") && names[8] != names[7]) << names[8];
  // all-wound-sia is the all-cases picture of the wound-referenced SIA.
  EXPECT_TRUE(names[9].starts_with("all-wound_")) << names[9];
  // A long value is cut to 64 bytes with a hash of the whole.
  EXPECT_EQ(names[10].size(), 5 + max_name_part);
  EXPECT_TRUE(names[10].starts_with("site-" + std::string(55, 'x') + "_")) << names[10];
  EXPECT_NE(names[10], names[11]);
  EXPECT_EQ(names[11].size(), 5 + max_name_part);
  EXPECT_EQ(names[12], "incision-temporal_2");  // the same grouping given twice
  // The names are the same whatever else is grouped.
  EXPECT_EQ(group_file_names({groups[10]})[0], names[10]);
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

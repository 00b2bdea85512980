// A batch keeps its cells with 32-bit offsets: text past its limit is
// refused with the line and a reason, never wrapped into other rows' cells.
#include "series/engine/case_batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voran::series {
namespace {

TEST(RowBatch, CellsPastTheLimitAreRefusedNotWrapped) {
  const RowLayout layout{7, {0, 1, 2, 3, 4, 5, 6}, {}};
  const std::vector<std::string_view> row = {"42.5", "10", "43.5", "43.0", "15", "43.25", "120"};  // 20 bytes
  RowBatch batch(50);
  EXPECT_TRUE(batch.add_record({2, row, nullptr}, layout));
  EXPECT_TRUE(batch.add_record({3, {"42.5"}, nullptr}, layout));  // wrong number of fields: no cells
  EXPECT_TRUE(batch.add_record({4, row, nullptr}, layout));
  EXPECT_FALSE(batch.add_record({5, row, nullptr}, layout));
  EXPECT_EQ(batch.error().line, 5u);
  EXPECT_NE(batch.error().reason.find("more than 50 bytes"), std::string::npos);
  EXPECT_FALSE(batch.add_record({6, {"42.5"}, nullptr}, layout));
  EXPECT_EQ(batch.size(), 3u);

  ReadingCache cache;
  batch.take_all(cache);
  ASSERT_EQ(batch.rows().size(), 3u);
  EXPECT_TRUE(batch.rows()[0].taken);
  EXPECT_STREQ(batch.rows()[1].flaw, wrong_fields_flaw);
  EXPECT_TRUE(batch.rows()[2].taken);
}

}  // namespace
}  // namespace voran::series

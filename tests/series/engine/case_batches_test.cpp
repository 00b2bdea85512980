// A batch keeps the cells its schema reads, each once, and reads them back
// by column whatever the header's order; text past its limit is refused
// with the line and a reason, never wrapped into other rows' cells.
#include "series/engine/case_batches.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace voran::series {
namespace {

TableFormat format_of(const std::vector<std::string>& header, const std::vector<std::string>& group_by = {}) {
  std::string problem;
  std::optional<TableSchema> schema = TableSchema::read(header, ColumnNames{}, group_by, false, problem);
  EXPECT_TRUE(schema) << problem;
  TableFormat format;
  if (schema) format.schema = *schema;
  return format;
}

// Hands the record's fields to the batch, as a parser does.
bool add(RowBatch& batch, std::size_t line, const std::vector<std::string_view>& fields, const char* flaw = nullptr) {
  for (std::size_t i = 0; i < fields.size(); ++i) batch.field(i, fields[i]);
  return batch.end({line, fields.size(), flaw, {}});
}

TEST(RowBatch, CellsAreReadBackByColumnWhateverTheOrder) {
  // The readings backwards, a column no one reads, and a grouping column
  // that is a reading too.
  const TableFormat format = format_of(
      {"wound", "post_k2", "note", "post_axis1", "post_k1", "pre_k2", "pre_axis1", "pre_k1"}, {"Wound", "NOTE"});
  EXPECT_EQ(format.schema.slots(), 8u);
  RowBatch batch;
  batch.set_format(&format);
  ASSERT_TRUE(add(batch, 2, {"120", "43.25", "left", "15", "43.0", "43.5", "10", "42.5"}));
  ASSERT_TRUE(add(batch, 3, {"120", "43.25"}));  // short: its cells are dropped
  ASSERT_TRUE(add(batch, 4, {"90", "44", "right", "0", "43", "44", "0", "43"}));
  ReadingCache cache;
  batch.take_all(cache);
  ASSERT_EQ(batch.rows().size(), 3u);
  const RowBatch::Row& first = batch.rows()[0];
  ASSERT_TRUE(first.taken);
  EXPECT_EQ(batch.case_of(first).readings.entry_pre_k1, 42.5f);
  EXPECT_EQ(batch.case_of(first).readings.entry_wound, 120.0f);
  EXPECT_EQ(batch.group_cell(first, 0), "120");
  EXPECT_EQ(batch.group_cell(first, 1), "left");
  EXPECT_EQ(batch.cells_of(first)[ColumnId::eye], "");  // a column the table lacks
  EXPECT_STREQ(batch.rows()[1].flaw, wrong_fields_flaw);
  const RowBatch::Row& third = batch.rows()[2];
  ASSERT_TRUE(third.taken);
  EXPECT_EQ(batch.case_of(third).readings.entry_post_k2, 44.0f);
  EXPECT_EQ(batch.group_cell(third, 1), "right");
}

TEST(RowBatch, CellsPastTheLimitAreRefusedNotWrapped) {
  const TableFormat format = format_of({"pre_k1", "pre_axis1", "pre_k2", "post_k1", "post_axis1", "post_k2", "wound"});
  const std::vector<std::string_view> row = {"42.5", "10", "43.5", "43.0", "15", "43.25", "120"};  // 20 bytes
  RowBatch batch(50);
  batch.set_format(&format);
  EXPECT_TRUE(add(batch, 2, row));
  EXPECT_TRUE(add(batch, 3, {"42.5"}));  // wrong number of fields: no cells
  EXPECT_TRUE(add(batch, 4, row));
  EXPECT_FALSE(add(batch, 5, row));
  EXPECT_EQ(batch.error().line, 5u);
  EXPECT_NE(batch.error().reason.find("more than 50 bytes"), std::string::npos);
  EXPECT_FALSE(add(batch, 6, {"42.5"}));
  EXPECT_EQ(batch.size(), 3u);

  ReadingCache cache;
  batch.take_all(cache);
  ASSERT_EQ(batch.rows().size(), 3u);
  EXPECT_TRUE(batch.rows()[0].taken);
  EXPECT_STREQ(batch.rows()[1].flaw, wrong_fields_flaw);
  EXPECT_TRUE(batch.rows()[2].taken);
  EXPECT_EQ(batch.case_of(batch.rows()[2]).readings.entry_post_k2, 43.25f);
}

}  // namespace
}  // namespace voran::series

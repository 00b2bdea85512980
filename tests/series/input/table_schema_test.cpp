// A header read into its schema: each named column found by its name or the
// table's own name for it, in any order and letter case; the fields kept are
// only those read, each once; and each way a header cannot be read told in
// one line, the first met.
#include "series/input/table_schema.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace voran::series {
namespace {

const std::vector<std::string> readings = {"pre_k1", "pre_axis1", "pre_k2", "post_k1", "post_axis1", "post_k2", "wound"};

std::vector<std::string> with(std::vector<std::string> header, const std::vector<std::string>& more) {
  header.insert(header.end(), more.begin(), more.end());
  return header;
}

TEST(TableSchema, ColumnsAreFoundAndOnlyTheReadFieldsKept) {
  ColumnNames names;
  ASSERT_EQ(names.add("pre_k1=K1 pre"), "");
  const std::vector<std::string> header = {"Surgeon", "note", " K1 PRE ", "pre_axis1", "PRE_K2", "post_k1",
                                           "post_axis1", "post_k2", "wound", "Target_Cyl", "post_axis2"};
  std::string problem;
  const std::optional<TableSchema> schema = TableSchema::read(header, names, {"surgeon", "wound"}, false, problem);
  ASSERT_TRUE(schema) << problem;
  EXPECT_EQ(schema->fields(), header.size());
  // Every field but the note; the wound once, though two columns read it.
  EXPECT_EQ(schema->slots(), 10u);
  EXPECT_EQ(schema->slot_at(1), TableSchema::no_slot);
  EXPECT_EQ(schema->slot_at(header.size()), TableSchema::no_slot);
  EXPECT_EQ(schema->slot_of(ColumnId::pre_k1), schema->slot_at(2));
  EXPECT_EQ(schema->slot_of(group_column(0)), schema->slot_at(0));
  EXPECT_EQ(schema->slot_of(group_column(1)), schema->slot_of(ColumnId::wound));
  EXPECT_EQ(schema->groups(), 2u);
  EXPECT_FALSE(schema->has(ColumnId::eye));
  EXPECT_TRUE(schema->has_second_axes());
  EXPECT_TRUE(schema->has_outcome_columns());

  // The eye alone asks for no outcome analysis.
  const std::optional<TableSchema> eye_only = TableSchema::read(with(readings, {"eye"}), {}, {}, false, problem);
  ASSERT_TRUE(eye_only);
  EXPECT_TRUE(eye_only->has(ColumnId::eye));
  EXPECT_FALSE(eye_only->has_outcome_columns());
  EXPECT_FALSE(eye_only->has_second_axes());
}

TEST(TableSchema, EachHeaderThatCannotBeReadIsToldInOneLine) {
  struct Case {
    const char* what;
    std::vector<std::string> header;
    std::vector<std::string> mappings;
    std::vector<std::string> group_by;
    bool mirror_left;
    std::string problem;
  };
  const std::vector<std::string> no_wound(readings.begin(), readings.end() - 1);
  const Case cases[] = {
      {"one reading missing", no_wound, {}, {}, false,
       "no column \"wound\" (the header holds: pre_k1, pre_axis1, pre_k2, post_k1, post_axis1, post_k2)"},
      {"a mapped reading missing", no_wound, {"wound=Incision"}, {}, false,
       "no column \"Incision\" for wound (the header holds: pre_k1, pre_axis1, pre_k2, post_k1, post_axis1, "
       "post_k2)"},
      {"a reading twice", with({"PRE_K1"}, readings), {}, {}, false,
       "two columns named \"pre_k1\" (columns 1 and 2)"},
      {"an outcome column twice", with(readings, {"vertex", "Vertex"}), {}, {}, false,
       "two columns named \"vertex\" (columns 8 and 9)"},
      {"a grouping column missing", readings, {}, {"surgeon"}, false, "no column \"surgeon\" to group by"},
      {"no eye to mirror by", readings, {}, {}, true, "no column \"eye\" for --mirror-left"},
      // Once read as the pre-op axis and as the post-op one, silently.
      {"two named columns from one header column", readings, {"post_axis1=pre_axis1"}, {}, false,
       "pre_axis1 and post_axis1 are both read from column 2, \"pre_axis1\""},
      {"an outcome column from a reading's", with(readings, {"note"}), {"target_axis=wound"}, {}, false,
       "wound and target_axis are both read from column 7, \"wound\""},
      // The first problem met is told.
      {"missing before twice", with({"surgeon", "surgeon"}, no_wound), {}, {"surgeon"}, false,
       "no column \"wound\" (the header holds: surgeon, surgeon, pre_k1, pre_axis1, pre_k2, post_k1, post_axis1, "
       "post_k2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnNames names;
    for (const std::string& mapping : c.mappings) ASSERT_EQ(names.add(mapping), "");
    std::string problem;
    EXPECT_FALSE(TableSchema::read(c.header, names, c.group_by, c.mirror_left, problem));
    EXPECT_EQ(problem, c.problem);
  }
  // A grouping column may be a named one: the wound's meridian, say.
  std::string problem;
  EXPECT_TRUE(TableSchema::read(readings, {}, {"WOUND"}, false, problem)) << problem;
}

}  // namespace
}  // namespace voran::series

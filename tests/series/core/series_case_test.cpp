// One row taken as the dialogue takes a case: readings exactly as the line
// editor reads them typed key by key, the range and reduction rules, and the
// SIA as double-angle vectors agreeing with the report's induced cylinder
// and axis over many cases.
#include "series/core/series_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "console/input/number_reader.h"

namespace voran::series {
namespace {

// The editor's way: each byte kept only when the text it makes is readable.
// A cell is a reading when typing it leaves exactly the cell on the line.
bool editor_keeps_whole_text(const std::string& keys, float& value) {
  const InputVariable variable{&value, type_single};
  std::vector<std::string> fields;
  std::string text;
  for (char key : keys) {
    std::string candidate = text + key;
    if (read_typed_text(candidate, &variable, 1, fields)) text = candidate;
  }
  read_typed_text(text, &variable, 1, fields);
  return text == keys;
}

TEST(SeriesCase, ReadingsAreExactlyTheTextsTheEditorKeeps) {
  const std::vector<std::string> texts{
      "43.25", "42.5", "-7", "1.5e3", "5.", "-.5", "&H2A", "0", "180", "1E38", "1E39", "3.4028235E38",
      "1E42", "1E4294967296", "1e-45", "1.0000001", "123456789.5", "43.2x", "4 3", "+4", "--4", ".",
      "1e", "1e+", "1D3", "\"43\"", "43,5", std::string(300, '1'), "4\t3",
      // Texts alike in their first eight bytes or but for a trailing NUL.
      std::string("4\0", 2), "4", "42.12345", "42.123456", "42.123457", std::string("42.12345\0", 9)};
  ReadingCache cache;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    float typed = 0;
    const bool kept = editor_keeps_whole_text(text, typed);
    const Reading direct = read_typed_reading(text);
    EXPECT_EQ(direct.status == ReadingStatus::ok, kept);
    if (direct.status == ReadingStatus::ok) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(direct.value), std::bit_cast<std::uint32_t>(typed));
    }
    // The cache gives the same verdict, first time and again.
    for (int again = 0; again < 2; ++again) {
      const Reading cached = cache.read(text);
      EXPECT_EQ(cached.status, direct.status);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(cached.value), std::bit_cast<std::uint32_t>(direct.value));
    }
  }
  EXPECT_EQ(read_typed_reading("").status, ReadingStatus::missing);

  // Thousands of distinct texts, the cache growing under them, and each
  // asked again: the same verdicts as reading them afresh.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 5000; ++i) {
      const std::string text = std::to_string(30 + i / 157.0).substr(0, 7 + i % 3) + (i % 11 == 0 ? "x" : "");
      const Reading cached = cache.read(text);
      const Reading direct = read_typed_reading(text);
      ASSERT_EQ(cached.status, direct.status) << text;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(cached.value), std::bit_cast<std::uint32_t>(direct.value)) << text;
    }
  }
}

TEST(SeriesCase, AxesAndWoundAreReducedAndEqualKsTakeAxisZero) {
  ReadingCache cache;
  SeriesCase c;
  RowProblem problem;
  ASSERT_TRUE(take_case({"43", "190.4", "43", "42", "-10", "44", "725"}, cache, c, problem)) << problem.reason;
  EXPECT_EQ(c.readings.entry_pre_axis1, 0);     // equal Ks
  EXPECT_EQ(c.readings.entry_post_axis1, -10);  // the dialogue's remainder keeps the sign
  EXPECT_EQ(c.readings.entry_wound, 5);
  ASSERT_TRUE(take_case({"43", "190.6", "44", "42", "15", "44", "120"}, cache, c, problem));
  EXPECT_EQ(c.readings.entry_pre_axis1, 11);
  // The wound-referenced SIA is the SIA turned by twice the wound meridian.
  ASSERT_TRUE(take_case({"43", "10", "44", "42", "15", "44", "300"}, cache, c, problem));
  EXPECT_NEAR(magnitude_of(c.vectors.wound_sia), magnitude_of(c.vectors.sia), 1e-12);
  EXPECT_NEAR(std::fmod(meridian_of(c.vectors.sia) - 120 + 180, 180), meridian_of(c.vectors.wound_sia), 1e-9);
}

// The SIA as the difference of double-angle vectors is the report's induced
// cylinder (its absolute value) at the report's axis, turned by 90 degrees
// where the printed cylinder is positive.
TEST(SeriesCase, SiaEqualsTheReportsInducedCylinderAndAxis) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> quarter(152, 239);  // 38 to 59.75 D in 0.25 D steps
  std::uniform_int_distribution<int> hundredth(3800, 5000);
  std::uniform_int_distribution<int> axis(0, 179);
  std::uniform_int_distribution<int> wound(0, 359);
  ReadingCache cache;
  int compared_axes = 0;
  for (int i = 0; i < 20000; ++i) {
    auto k = [&] { return i % 2 == 0 ? std::to_string(quarter(random) / 4.0) : std::to_string(hundredth(random) / 100.0); };
    const std::string texts[7] = {k().substr(0, 5), std::to_string(axis(random)), k().substr(0, 5),
                                  k().substr(0, 5), std::to_string(axis(random)), k().substr(0, 5),
                                  std::to_string(wound(random))};
    SeriesCase c;
    RowProblem problem;
    if (!take_case({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]}, cache, c, problem)) {
      ADD_FAILURE() << problem.reason;
      continue;
    }
    const double magnitude = magnitude_of(c.vectors.sia);
    ASSERT_NEAR(magnitude, std::abs(c.result.induced_cyl), 1e-5) << i;
    if (magnitude < 0.05) continue;  // the axis of a tiny cylinder is rounding
    double axis_from_report = c.result.shown_axis + (c.result.induced_cyl > 0 ? 90 : 0);
    double gap = std::fmod(std::abs(meridian_of(c.vectors.sia) - axis_from_report), 180.0);
    gap = std::min(gap, 180 - gap);
    ASSERT_LE(gap, 0.5 + 1e-3) << i << ": " << meridian_of(c.vectors.sia) << " vs " << axis_from_report;
    ++compared_axes;
  }
  EXPECT_GT(compared_axes, 15000);
}

}  // namespace
}  // namespace voran::series

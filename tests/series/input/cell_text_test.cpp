// The texts workbook cells are handed over as: numbers as the shortest text
// of their double, day counts and durations as ISO 8601, and which number
// formats show dates.
#include "series/input/cell_text.h"

#include <gtest/gtest.h>

#include <string>

#include "series/input/sheet_row.h"

namespace voran::series {
namespace {

TEST(CellText, NumbersAsTheShortestTextOfTheirDouble) {
  const std::pair<const char*, const char*> cases[] = {
      {"42.938931297709899", "42.9389312977099"}, {"42.9389312977099", "42.9389312977099"},
      {"44.40", "44.4"}, {"6", "6"}, {"-0.25", "-0.25"}, {"+1.5", "1.5"}, {"1E-3", "0.001"},
      {"1e-07", "1e-07"}, {"0.30000000000000004", "0.30000000000000004"}, {"-0", "-0"},
      {"123456789012345678", "123456789012345680"}, {" 7\n", "7"}, {"100000", "100000"},
      {"1200000", "1200000"}, {"0.000125", "0.000125"}, {"999999999999999", "999999999999999"},
      {"1e15", "1e+15"}, {"-1.5e20", "-1.5e+20"},
  };
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(stored);
    const std::optional<double> value = stored_number(stored);
    ASSERT_TRUE(value);
    std::string text;
    append_number(text, *value);
    EXPECT_EQ(text, shown);
  }
  for (const char* none : {"", "4,5", "1e999", "nan", "inf", "0x10", "1 2", "--1", "+"}) EXPECT_FALSE(stored_number(none)) << none;
}

TEST(CellText, DayCountsAsDates) {
  struct Case {
    double serial;
    bool calendar_1904;
    const char* date;  // empty: no date
  };
  const Case cases[] = {
      {1, false, "1900-01-01"},          {59, false, "1900-02-28"},
      {60, false, "1900-02-29"},         {61, false, "1900-03-01"},
      {45728, false, "2025-03-12"},      {45728.5, false, "2025-03-12T12:00:00"},
      {45728.999999999, false, "2025-03-13"},  // a second's rounding reaches the next day
      {0.75, false, "18:00:00"},         {0, false, "00:00:00"},
      {2958465, false, "9999-12-31"},    {2958466, false, ""},
      {-1, false, ""},                   {0, true, "1904-01-01"},
      {44266, true, "2025-03-12"},       {44266.25, true, "2025-03-12T06:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    std::string text = "x";
    EXPECT_EQ(append_serial_date(text, c.serial, c.calendar_1904), *c.date != '\0');
    EXPECT_EQ(text, std::string("x") + c.date);
  }
}

TEST(CellText, DurationsAsTimes) {
  for (const auto& [duration, time] : {std::pair<const char*, const char*>{"PT10H30M00S", "10:30:00"},
                                       {"PT00H00M05.5S", "00:00:05"}, {"PT36H00M00S", "36:00:00"},
                                       {"P1DT10H30M00S", ""}, {"PT10H30M", ""}, {"PT10H30M00S1", ""}, {"", ""}}) {
    SCOPED_TRACE(duration);
    std::string text;
    EXPECT_EQ(append_duration_time(text, duration), *time != '\0');
    EXPECT_EQ(text, time);
  }
}

TEST(CellText, FormatsThatShowDates) {
  for (const char* date : {"yyyy-mm-dd", "[$-407]dd/mm/yyyy", "[$-409]yyyy\\-mm\\-dd", "TT.MM.JJJJ", "h:mm AM/PM",
                           "[h]:mm:ss", "[mm]:ss", "mmm-yy", "d", "\"K \"0.00;dd"})
    EXPECT_TRUE(format_shows_date(date)) << date;
  for (const char* number : {"General", "Standard", "0.00", "[$-409]0.00\" D\"", "0\\°", "0.00 \"dpt\"", "0.00E+00",
                             "#,##0.00 [$€-407]", "[Red]-0.00", "0.00_)", "* 0.00", "@", "0\"°\"", "0.00\"m\"",
                             "\"unclosed"})
    EXPECT_FALSE(format_shows_date(number)) << number;
  for (unsigned id : {14u, 15u, 22u, 27u, 36u, 45u, 47u, 50u, 58u}) EXPECT_TRUE(builtin_format_shows_date(id)) << id;
  for (unsigned id : {0u, 1u, 2u, 13u, 23u, 37u, 44u, 48u, 49u, 59u, 164u}) EXPECT_FALSE(builtin_format_shows_date(id)) << id;
}

TEST(SheetRow, ColumnLettersAndQuotedTexts) {
  for (const auto& [column, letters] : {std::pair<std::size_t, const char*>{0, "A"}, {25, "Z"}, {26, "AA"},
                                        {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}})
    EXPECT_EQ(column_letters(column), letters);
  EXPECT_EQ(shown("42,94"), "42,94");
  EXPECT_EQ(shown(std::string(39, 'x') + "ä"), std::string(39, 'x') + "...");
  EXPECT_EQ(shown("\xFF"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace voran::series

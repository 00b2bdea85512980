#include "console/screen/picture_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "console/runtime/errors.h"

namespace voran {
namespace {

using Value = std::variant<float, double, std::int64_t, std::uint64_t, std::string_view>;

struct Call {
  std::int32_t next;
  std::string output;
};

Call format_one(const std::string& picture, const Value& value, std::int32_t position = 0) {
  Call call;
  call.next = std::visit(
      [&](auto v) { return format_picture(picture, v, position, call.output); }, value);
  return call;
}

// Every test leaves no error behind for the next one.
class PictureFormat : public ::testing::Test {
 protected:
  void SetUp() override { clear_pending_error(); }
  void TearDown() override { clear_pending_error(); }
};

struct Row {
  const char* picture;
  Value value;
  const char* expected;
};

void expect_rows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("template \"") + row.picture + "\"");
    const Call call = format_one(row.picture, row.value);
    EXPECT_EQ(call.output, row.expected);
    EXPECT_EQ(call.next, 0);
    EXPECT_EQ(pending_error(), 0u);
  }
}

TEST_F(PictureFormat, ReportTemplates) {
  expect_rows({
      {"###.##", 43.25f, " 43.25"},       {"###.##", -1.5f, " -1.50"},
      {"###.##", 0.0f, "  0.00"},         {"###.##", 1234.5f, "%1234.50"},
      {"###", 43.25f, " 43"},             {"###", -1.5f, " -2"},
      {"###", 0.0f, "  0"},               {"###", 1234.5f, "%1235"},
      {"###.#####", 43.25f, " 43.25000"}, {"###.#####", -1.5f, " -1.50000"},
      {"###.#####", 0.0f, "  0.00000"},   {"###.#####", 1234.5f, "%1234.50000"},
      {"##.#####", 43.25f, "43.25000"},   {"##.#####", -1.5f, "-1.50000"},
      {"##.#####", 0.0f, " 0.00000"},     {"##.#####", 1234.5f, "%1234.50000"},
  });
}

TEST_F(PictureFormat, RoundingHalfAwayFromZeroOnTheDecimalDigits) {
  expect_rows({
      // 2.675 is 2.67499995... as a single.
      {"###.##", 2.675f, "  2.67"},
      {"###", 2.675f, "  3"},
      {"###.##", 0.125f, "  0.13"},
      {"###.##", 0.009f, "  0.01"},
      {"###.##", 0.05f, "  0.05"},
      // A carry through all nines adds a digit, which may overflow the field.
      {"###.##", 99.996f, "100.00"},
      {"#.#", 9.96f, "%10.0"},
      {"##.##^^^^", 9.999f, " 1.00E+01"},
      // 999.996 is 999.99597... as a single: the field shows the single's digits.
      {"###.#####", 999.996f, "999.99597"},
      {"##.#####", 999.996f, "%999.99597"},
      // Leading zeros past the last place: nothing to round.
      {"#.#", 0.009f, "0.0"},
      // All shown places are leading zeros: the first digit rounds.
      {"#.#", 0.05, "0.1"},
      // 17 significant digits of the value widened to double, zeros after them.
      {"#.##########", 0.1f, "0.1000000015"},
      {"#.####################", 0.1 + 0.2, "0.30000000000000004000"},
      {"###", 1e30f, "%1000000015047466200000000000000"},
  });
}

TEST_F(PictureFormat, SignsZerosAndPointOnlyFields) {
  expect_rows({
      // A tiny negative value keeps its minus sign; so does negative zero.
      {"###.##", -0.004f, " -0.00"},
      {"###.#####", -1.8e-7f, " -0.00000"},
      {"#.##", -0.0f, "-.00"},
      {".##", 0.0f, ".00"},
      {".##", 0.5f, ".50"},
      {".##", 1.5f, "%1.50"},
      {".##", -0.5f, "%-.50"},
      // The leading sign comes before the padding; trailing signs after the digits.
      {"+###.##", 1.5f, "+  1.50"},
      {"+###.##", -1.5f, "-  1.50"},
      {"###.##-", 1.5f, "  1.50 "},
      {"###.##-", -1.5f, "  1.50-"},
      {"###.##+", 1.5f, "  1.50+"},
      {"###.##+", -1.5f, "  1.50-"},
  });
}

TEST_F(PictureFormat, SeparatorsFillAndCurrency) {
  expect_rows({
      {"#,###.##", 1234.5f, "1,234.50"},
      {"#,###,###", std::int64_t{1234567}, "1,234,567"},
      {"##,###", std::int64_t{123}, "   123"},
      {"#,###", std::int64_t{1234567}, "%1,234,567"},
      {"**###.##", 12.5f, "***12.50"},
      {"**#.#", 1.25f, "**1.3"},
      {"$$###.##", 12.5f, "  $12.50"},
      {"**$##.##", 3.5f, "***$3.50"},
      {"$$#.##", -2.5f, "-$2.50"},
  });
}

TEST_F(PictureFormat, ExponentFields) {
  expect_rows({
      {"##.##^^^^", 1234.5f, " 1.23E+03"},
      {"##.##^^^^", -1234.5f, "-1.23E+03"},
      {"##.##^^^^^", 1234.5f, " 1.23E+003"},
      // A positive value gives its sign place back; with decimals it shows "0".
      {"#.##^^^^", 1234.5f, "0.12E+04"},
      {"#.##^^^^", -1234.5f, "-.12E+04"},
      {".##^^^^", 1234.5f, ".12E+04"},
      {".##^^^^", -1234.5f, "-.12E+04"},
      {"#^^^^", std::int64_t{5}, "5E+00"},
      {"#^^^^", std::int64_t{-5}, "%-5E+00"},
      {"+#.##^^^^", -1234.5f, "-1.23E+03"},
      {"#.##^^^^-", 1234.5f, "1.23E+03 "},
      // Double precision writes D; an exponent wider than its field overflows.
      {"##.##^^^^", 1234.5, " 1.23D+03"},
      {"##.##^^^^", 1e-150, "% 1.00D-150"},
  });
}

TEST_F(PictureFormat, IntegerEntryPoints) {
  expect_rows({
      {"###", std::int64_t{42}, " 42"},
      {"###.##", std::int64_t{-7}, " -7.00"},
      {"###", std::numeric_limits<std::int64_t>::min(), "%-9223372036854775808"},
      {"#", std::numeric_limits<std::uint64_t>::max(), "%18446744073709551615"},
  });
}

TEST_F(PictureFormat, TextFieldsAndLiterals) {
  expect_rows({
      {"[&]", std::string_view("hello"), "[hello]"},
      {"[!]", std::string_view("hello"), "[h]"},
      {"[!]", std::string_view(""), "[ ]"},
      {"[\\  \\]", std::string_view("hello"), "[hell]"},
      {"[\\    \\]", std::string_view("hi"), "[hi    ]"},
      // A backslash run that does not close is literal text.
      {"\\ x & ", std::string_view("hi"), "\\ x hi "},
      // "_" copies the next character; at the very end it is itself.
      {"_###", 5.0f, "# 5"},
      {"##_", 5.0f, " 5_"},
      // A "+" or "." that starts no field is literal.
      {"+ ###", 5.0f, "+   5"},
      {"Total. ##", 5.0f, "Total.  5"},
  });
}

TEST_F(PictureFormat, SuccessiveCallsFillSuccessiveFields) {
  // Fewer values than fields: the output stops in front of the empty field.
  Call call = format_one("##  ##", 7.0f);
  EXPECT_EQ(call.output, " 7  ");
  EXPECT_EQ(call.next, 4);

  // More values than fields: the template starts again, literal text included.
  const std::string picture = "A## B##";
  std::string output;
  std::int32_t position = format_picture(picture, 7.0f, 0, output);
  EXPECT_EQ(position, 5);
  position = format_picture(picture, 8.0f, position, output);
  EXPECT_EQ(position, 0);
  position = format_picture(picture, 9.0f, position, output);
  EXPECT_EQ(output, "A 7 B 8A 9 B");
  EXPECT_EQ(position, 5);

  // Numbers and texts take turns in one template.
  const std::string mixed = "## & ##";
  output.clear();
  position = format_picture(mixed, std::int64_t{5}, 0, output);
  EXPECT_EQ(position, 3);
  position = format_picture(mixed, std::string_view("x"), position, output);
  EXPECT_EQ(position, 5);
  position = format_picture(mixed, 7.0, position, output);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(output, " 5 x  7");
  EXPECT_EQ(pending_error(), 0u);

  call = format_one("x=## ", 3.0f);
  EXPECT_EQ(call.output, "x= 3 ");
  EXPECT_EQ(call.next, 0);
}

TEST_F(PictureFormat, Errors) {
  struct ErrorRow {
    const char* picture;
    Value value;
    std::int32_t position;
    const char* output;  // what was appended before the error
    ErrorCode code;
  };
  const ErrorRow rows[] = {
      // No field: the literal text is appended, then error 5.
      {"none", 1.0f, 0, "none", 5},
      {"", 1.0f, 0, "", 5},
      // Started inside a template without a field: one pass, never a loop.
      {"none", 1.0f, 3, "enone", 5},
      // A number meets a text field, a text meets a numeric one.
      {"A& ##", 1.0f, 0, "A", 13},
      {"AB##", std::string_view("x"), 0, "AB", 13},
      {"!", std::int64_t{1}, 0, "", 13},
      // Values that have no digits are refused before anything is written.
      {"A###", std::numeric_limits<float>::quiet_NaN(), 0, "", 5},
      {"A###", std::numeric_limits<float>::infinity(), 0, "", 5},
      {"A###", -std::numeric_limits<double>::infinity(), 0, "", 5},
  };
  for (const ErrorRow& row : rows) {
    SCOPED_TRACE(std::string("template \"") + row.picture + "\"");
    const Call call = format_one(row.picture, row.value, row.position);
    EXPECT_EQ(call.next, 0);
    EXPECT_EQ(call.output, row.output);
    EXPECT_EQ(pending_error(), row.code);
    clear_pending_error();
  }
}

TEST_F(PictureFormat, PendingErrorMakesEveryCallDoNothing) {
  raise_error(13);
  const Value values[] = {1.5f, 1.5, std::int64_t{1}, std::uint64_t{1}, std::string_view("x")};
  for (const Value& value : values) {
    std::string output = "kept";
    const std::int32_t next = std::visit(
        [&](auto v) { return format_picture("A ## &", v, 2, output); }, value);
    EXPECT_EQ(next, 0);
    EXPECT_EQ(output, "kept");
  }
  // The first error of the statement stays the reported one.
  raise_error(5);
  EXPECT_EQ(pending_error(), 13u);
}

}  // namespace
}  // namespace voran

#include "console/input/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace voran {
namespace {

// Types text the way the line editor does: each byte is appended, and taken
// back at once when the text it makes is unreadable. Returns the text left
// on the line; the variable holds the value of that text.
std::string type_text(const std::string& keys, const InputVariable& variable) {
  std::vector<std::string> fields;
  std::string text;
  for (char key : keys) {
    std::string candidate = text + key;
    if (read_typed_text(candidate, &variable, 1, fields)) text = candidate;
  }
  EXPECT_TRUE(read_typed_text(text, &variable, 1, fields));
  return text;
}

struct SingleCase {
  const char* keys;
  const char* text;  // what stays on the line
  float value;
};

const float inf = std::numeric_limits<float>::infinity();
const std::string zeros43(43, '0');

const SingleCase single_cases[] = {
    // Plain numbers.
    {"43.25", "43.25", 43.25f},
    {"-7", "-7", -7.0f},
    {"1.5e3", "1.5e3", 1500.0f},
    {"1.5e5", "1.5e5", 150000.0f},
    {"-.5", "-.5", -0.5f},
    {"5.", "5.", 5.0f},
    {"5e3", "5e3", 5000.0f},
    {"0.05", "0.05", 0.05f},
    {"", "", 0.0f},
    {"-", "-", 0.0f},
    {".", ".", 0.0f},
    {"-.", "-.", 0.0f},
    {"0", "0", 0.0f},
    {"-0", "-0", 0.0f},
    // Bytes that cannot be part of a number are taken back.
    {"4a3", "43", 43.0f},
    {"4 3", "43", 43.0f},
    {"4,3", "43", 43.0f},
    {"+43", "43", 43.0f},
    {"4.3.2", "4.32", 4.32f},
    {"4\x1b" "3", "43", 43.0f},
    {"e5", "5", 5.0f},
    {"-e5", "-5", -5.0f},
    // A leading 0 must stand alone or be followed by the point.
    {"05", "0", 0.0f},
    {"00.5", "0.5", 0.5f},
    {"-05", "-0", 0.0f},
    // An exponent letter needs a nonzero digit before it and not right after the point.
    {"1.e3", "1.3", 1.3f},
    {"0.e3", "0.3", 0.3f},
    {"0.0e3", "0.03", 0.03f},
    {".e5", ".5", 0.5f},
    {"0.05e2", "0.05e2", 5.0f},
    {"1d", "1", 1.0f},            // D is no exponent letter for single precision
    {"1D2", "12", 12.0f},
    {"1e05", "1e0", 1.0f},        // no leading zero in the exponent
    {"1e0", "1e0", 1.0f},
    {"1e+3", "1e+3", 1000.0f},
    {"1e-", "1e-", 1.0f},         // an exponent without digits counts as absent
    {"1.5e-", "1.5e-", 1.5f},
    {"1.5E+", "1.5E+", 1.5f},
    // Digit counts: with a fraction at most 8 digits, a single 0 after the point not counted.
    {"12345678.9", "12345678.", 12345678.0f},
    {"123456789", "123456789", 123456789.0f},
    {"12345678.0", "12345678.0", 12345678.0f},
    {"12345678.00", "12345678.0", 12345678.0f},
    {"1234567.89", "1234567.8", 1234567.8f},
    {"0.123456789", "0.12345678", 0.12345678f},
    {"0.000123456789", "0.00012345678", 0.00012345678f},
    // Range limits of single precision.
    {"3.5e38", "3.5e3", 3500.0f},
    {"3.4e38", "3.4e38", 3.4e38f},
    {"3.402823e38", "3.402823e38", 3.402823e38f},
    {"3.402824e38", "3.402824e3", 3402.824f},
    {"1e40", "1e4", 10000.0f},
    {"340282300000000000000000000000000000000", "340282300000000000000000000000000000000", 3.402823e38f},
    {"340282400000000000000000000000000000000", "34028240000000000000000000000000000000", 3.402824e37f},
    {"1.4e-45", "1.4e-45", std::numeric_limits<float>::denorm_min()},
    {"1.3e-45", "1.3e-4", 1.3e-4f},
    {"1e-46", "1e-4", 1e-4f},
    // Quotes: an opening quote first, nothing after the closing one.
    {"\"12\"", "\"12\"", 12.0f},
    {"\"12\"3", "\"12\"", 12.0f},
    {"\"\"", "\"\"", 0.0f},
    {"1\"2", "12", 12.0f},
    // Hexadecimal and octal literals.
    {"&H10", "&H10", 16.0f},
    {"&hff", "&hff", 255.0f},
    {"&O17", "&O17", 15.0f},
    {"&o777", "&o777", 511.0f},
    {"&", "&", 0.0f},
    {"&H", "&H", 0.0f},
    {"&X1", "&", 0.0f},
    {"&H1G", "&H1", 1.0f},
    {"&O18", "&O1", 1.0f},
    {"&H10000000000000000", "&H1000000000000000", 1152921504606846976.0f},
    {"&HFFFFFFFFFFFFFFFF", "&HFFFFFFFFFFFFFFFF", 18446744073709551615.0f},
    {"&O1777777777777777777777", "&O1777777777777777777777", 18446744073709551615.0f},
    {"&O2000000000000000000000", "&O200000000000000000000", 2305843009213693952.0f},
};

TEST(NumberReader, TypingSingleKeepsOnlyReadableText) {
  for (const SingleCase& row : single_cases) {
    SCOPED_TRACE(std::string("keys: ") + row.keys);
    float value = -99.0f;
    InputVariable variable{&value, type_single};
    EXPECT_EQ(type_text(row.keys, variable), row.text);
    if (std::isinf(row.value)) EXPECT_EQ(value, row.value);
    else EXPECT_EQ(std::memcmp(&value, &row.value, sizeof value), 0) << value << " != " << row.value;
  }
}

// The range check of 3402823 compares seven digits, so the few eight-digit
// texts just above the largest single pass it; they convert to infinity, the
// nearest value of the type under the C library's rounding.
TEST(NumberReader, SingleJustAboveTheLargestConvertsToInfinity) {
  float value = 0;
  InputVariable variable{&value, type_single};
  EXPECT_EQ(type_text("3.4028235e38", variable), "3.4028235e38");
  EXPECT_EQ(value, std::numeric_limits<float>::max());
  EXPECT_EQ(type_text("3.4028236e38", variable), "3.4028236e38");
  EXPECT_EQ(value, inf);
}

TEST(NumberReader, FractionZerosLimit) {
  float value = 0;
  InputVariable variable{&value, type_single};
  EXPECT_EQ(type_text("0." + zeros43 + "1", variable), "0." + zeros43 + "1");
  EXPECT_EQ(value, 1e-44f);
  EXPECT_EQ(type_text("0." + zeros43 + "01", variable), "0." + zeros43 + "1");
  EXPECT_EQ(type_text("0." + zeros43 + "0", variable), "0." + zeros43);
}

// Whole texts read at once, for the rules that typing cannot show by itself.
TEST(NumberReader, UnreadableWholeFields) {
  float value = 0;
  InputVariable variable{&value, type_single};
  for (const char* field : {"05", "00.5", "1.e3", "0.e3", "0.0e3", "1d5", "1e05", "1e00", "+1", "1 ", "1..", "-e",
                            "&Q", "&H12345678901234567", "&O3777777777777777777777", "1e40", "3.5e38", "1.3e-45"}) {
    SCOPED_TRACE(field);
    value = 7.0f;
    EXPECT_FALSE(read_float_field(field, variable));
    EXPECT_EQ(value, 0.0f);  // the variable is cleared before it is read
  }
}

// The exponent is range-checked at its full width: one that only fits in 64
// bits, or wraps past them, is out of range however its low bits read.
TEST(NumberReader, ExponentsBeyondThirtyTwoBitsAreUnreadable) {
  float single = 0;
  double dbl = 0;
  const InputVariable variables[] = {{&single, type_single}, {&dbl, type_double}};
  for (const InputVariable& variable : variables) {
    for (const char* field : {"1E4294967296", "1E4294967297", "1E-4294967295", "1E-4294967296", "1D4294967296",
                              "1E18446744073709551616", "1E-18446744073709551617", "0.5E99999999999999999999"}) {
      if (variable.type == type_single && std::strchr(field, 'D') != nullptr) continue;
      SCOPED_TRACE(std::string(field) + (variable.type == type_single ? " single" : " double"));
      EXPECT_FALSE(read_float_field(field, variable));
    }
  }
  // Long exponents still read where they are in range.
  EXPECT_TRUE(read_float_field("1E-44", variables[0]));
  EXPECT_TRUE(read_float_field("0.1E309", variables[1]));
  EXPECT_EQ(dbl, 1e308);
}

struct WideCase {
  const char* keys;
  const char* text;
  double value;
};

TEST(NumberReader, TypingDouble) {
  const WideCase cases[] = {
      {"1d5", "1d5", 100000.0},
      {"1.5D-2", "1.5D-2", 0.015},
      {"0.1", "0.1", 0.1},
      {"1.7976931e308", "1.7976931e308", 1.7976931e308},
      {"1.7976932e308", "1.7976932e30", 1.7976932e30},
      {"1e310", "1e31", 1e31},
      {"1234567890123456.7", "1234567890123456.", 1234567890123456.0},
      {"12345678901234567", "12345678901234567", 12345678901234567.0},
      {"4.9e-324", "4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"4.8e-324", "4.8e-32", 4.8e-32},
      {"&HFFFFFFFFFFFFFFFF", "&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
  };
  for (const WideCase& row : cases) {
    SCOPED_TRACE(row.keys);
    double value = -99.0;
    InputVariable variable{&value, type_double};
    EXPECT_EQ(type_text(row.keys, variable), row.text);
    EXPECT_EQ(value, row.value);
  }
}

TEST(NumberReader, ExtendedHasNoRangeCheckAndReadsThroughDouble) {
  long double value = -99.0L;
  InputVariable variable{&value, type_extended};
  EXPECT_EQ(type_text("1d30", variable), "1d30");
  EXPECT_EQ(value, static_cast<long double>(1e30));
  EXPECT_EQ(type_text("0.1", variable), "0.1");
  EXPECT_EQ(value, static_cast<long double>(0.1));
  EXPECT_EQ(type_text("123456789.123456789", variable), "123456789.123456789");
  EXPECT_EQ(type_text("&HFFFFFFFFFFFFFFFF", variable), "&HFFFFFFFFFFFFFFFF");
  EXPECT_EQ(value, 18446744073709551615.0L);
}

TEST(NumberReader, FieldsSplitAtCommasAndLoseTheirQuotes) {
  std::vector<std::string> fields;
  EXPECT_EQ(split_fields("1.5,\"2,5\"", 2, fields), 1);
  EXPECT_EQ(fields, (std::vector<std::string>{"1.5", "2,5"}));
  EXPECT_EQ(split_fields("1,2", 1, fields), -1);
  EXPECT_EQ(split_fields("\"1\",", 2, fields), 1);
  EXPECT_EQ(split_fields("\"1\"\"", 1, fields), -1);
  EXPECT_EQ(split_fields("1\"", 1, fields), 0);
  EXPECT_EQ(fields[0], "1\"");

  // The last field goes to its own variable.
  float first = 0, second = 0;
  InputVariable variables[] = {{&first, type_single}, {&second, type_single}};
  EXPECT_TRUE(read_typed_text("1.5,\"2\"", variables, 2, fields));
  EXPECT_EQ(second, 2.0f);
  EXPECT_EQ(first, 0.0f);
  EXPECT_FALSE(read_typed_text("1.5,2x", variables, 2, fields));
}

}  // namespace
}  // namespace voran

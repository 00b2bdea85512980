// Numbers as text: the display rounding (printf's rounding, never "-0.00"),
// figures far too long for any fixed buffer kept whole, and the shortest
// text that reads back as the same double.
#include "series/core/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace voran::series {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// printf's text, in a buffer as large as the number needs.
std::string printed(const char* format, double value, int precision) {
  const int size = std::snprintf(nullptr, 0, format, precision, value);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, precision, value);
  text.pop_back();
  return text;
}

TEST(NumberText, RoundedNeverShowsMinusZero) {
  const struct {
    double value;
    int decimals;
    const char* text;
    const char* signed_text;
  } cases[] = {
      {-0.004, 2, "0.00", "+0.00"},  {-0.0, 2, "0.00", "+0.00"},    {0.0, 2, "0.00", "+0.00"},
      {0.005, 2, "0.01", "+0.01"},   {-0.005, 2, "-0.01", "-0.01"}, {0.125, 2, "0.12", "+0.12"},  // a tie: to even
      {0.375, 2, "0.38", "+0.38"},   {-1e-300, 2, "0.00", "+0.00"}, {-0.04, 1, "0.0", "+0.0"},
      {-0.05, 1, "-0.1", "-0.1"},    {-0.4, 0, "0", "+0"},          {179.5, 0, "180", "+180"},
      {-12.345, 1, "-12.3", "-12.3"}, {2.5, 0, "2", "+2"},          {nan, 2, "nan", "+nan"},
      {inf, 2, "inf", "+inf"},       {-inf, 2, "-inf", "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rounded(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
    EXPECT_EQ(rounded_signed(c.value, c.decimals), c.signed_text) << c.value << " to " << c.decimals;
  }
}

TEST(NumberText, RoundsAsPrintfDoesSaveTheSignOfZero) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> spread(-50, 50);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) values.push_back(spread(random) / (1 << (i % 12)));
  for (double value : values) {
    for (int decimals : {0, 1, 2}) {
      std::string expected = printed("%.*f", value, decimals);
      if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') expected.erase(0, 1);
      ASSERT_EQ(rounded(value, decimals), expected) << value;
    }
    ASSERT_EQ(significant(value), printed("%.*g", value, 6)) << value;
  }
}

TEST(NumberText, HugeFiguresAreWhole) {
  for (double value : {1e30, -1e100, 1e300, std::numeric_limits<double>::max()}) {
    EXPECT_EQ(rounded(value, 2), printed("%.*f", value, 2));
    EXPECT_EQ(rounded_signed(value, 1), printed("%+.*f", value, 1));
  }
  EXPECT_EQ(rounded(1e30, 2), "1000000000000000019884624838656.00");
  EXPECT_EQ(rounded(std::numeric_limits<double>::max(), 2).size(), 309u + 3u);
  EXPECT_EQ(significant(std::numeric_limits<double>::max()), "1.79769e+308");
  EXPECT_EQ(padded(rounded(1e30, 2), 5), rounded(1e30, 2));  // never cut to fit
}

TEST(NumberText, ShortestReadsBackAsTheSameDouble) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.1, "0.1"},     {2, "2"},   {1e-7, "1e-07"},           {-0.0, "-0"},
               {1e300, "1e+300"}, {inf, "inf"}, {0.30000000000000004, "0.30000000000000004"}};
  for (const auto& c : cases) EXPECT_EQ(shortest(c.value), c.text);
  for (double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                       -std::numeric_limits<double>::min(), 1.0 / 3, -123456.789e-200}) {
    std::string text = "x,";
    append_shortest(text, value);
    ASSERT_EQ(text.substr(0, 2), "x,");
    double back = 0;
    const char* end = text.data() + text.size();
    EXPECT_EQ(std::from_chars(text.data() + 2, end, back).ptr, end) << text;
    EXPECT_EQ(back, value) << text;
  }
}

TEST(NumberText, PaddedAndHex) {
  EXPECT_EQ(padded("0.42", 5), " 0.42");
  EXPECT_EQ(padded("95", 3), " 95");
  EXPECT_EQ(padded("12.34", 5), "12.34");
  EXPECT_EQ(hex(0xab12cd, 8), "00ab12cd");
  EXPECT_EQ(hex(0xffffffffu, 8), "ffffffff");
  EXPECT_EQ(hex(0x1f, 4), "001f");
  EXPECT_EQ(hex(0x123456789abcdefu, 4), "123456789abcdef");
}

}  // namespace
}  // namespace voran::series

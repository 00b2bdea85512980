#include "console/screen/pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "console/screen/image_table.h"
#include "console/screen/screen.h"
#include "screen_fixture.h"

namespace voran {
namespace {

// The blend entries from their definition, in exact arithmetic: a value is a
// whole number of units of 2^-40 (every single-precision number met here is
// one), and each rounding (to single precision, then to an integer, ties to
// even) is done on those integers, apart from any floating-point unit.
using Units = __int128;
constexpr int unit_bits = 40;
constexpr Units one = Units{1} << unit_bits;

// The multiple of 2^shift units nearest to numerator / denominator units,
// ties to the even multiple.
Units round_to_multiple(Units numerator, Units denominator, int shift) {
  const Units step = denominator << shift;
  Units quotient = numerator / step;
  const Units twice_rest = 2 * (numerator - quotient * step);
  if (twice_rest > step || (twice_rest == step && (quotient & 1) != 0)) ++quotient;
  return quotient << shift;
}

// The single-precision number nearest to numerator / denominator units (0,
// or at least 2^-16: a 24-bit significand then ends at or above one unit).
Units nearest_single(Units numerator, Units denominator = 1) {
  if (numerator == 0) return 0;
  int exponent = 0;  // of the leading bit, in units
  if (denominator == 1 && numerator < (Units{1} << 62)) {
    exponent = 63 - __builtin_clzll(static_cast<unsigned long long>(numerator));
  } else {
    while ((denominator << (exponent + 1)) <= numerator) ++exponent;
  }
  return exponent <= 23 ? numerator / denominator : round_to_multiple(numerator, denominator, exponent - 23);
}

std::uint8_t nearest_integer(Units value) {
  return static_cast<std::uint8_t>(round_to_multiple(value, 1, unit_bits) >> unit_bits);
}

// x = a / 255 as a single.
Units alpha_fraction(int a) { return nearest_single(Units{a} << unit_bits, 255); }

std::uint8_t reference_channel(Units x, int n, int o) {
  // x n + (1 - x) o, exactly, rounded to single, then to an integer.
  return nearest_integer(nearest_single(Units{o} * one + x * (n - o)));
}

std::uint8_t reference_alpha(int i, int j) {
  const Units left = nearest_single(one - alpha_fraction(i));
  const Units right = nearest_single(one - alpha_fraction(j));
  const Units product = nearest_single(left * right, one);
  const Units cover = nearest_single(one - product);
  return nearest_integer(nearest_single(cover * 255));
}

TEST(BlendTables, KnownEntries) {
  ASSERT_TRUE(ensure_blend_tables());
  EXPECT_EQ(channel_blend(128, 255, 0), 128);
  EXPECT_EQ(channel_blend(64, 255, 0), 64);
  EXPECT_EQ(channel_blend(0, 200, 17), 17);
  EXPECT_EQ(channel_blend(255, 200, 17), 200);
  EXPECT_EQ(alpha_blend(128, 0), 128);
  EXPECT_EQ(alpha_blend(100, 100), 161);
  EXPECT_EQ(alpha_blend(0, 0), 0);
  EXPECT_EQ(alpha_blend(255, 3), 255);
}

TEST(BlendTables, EveryEntryMatchesThePlainComputation) {
  ASSERT_TRUE(rebuild_blend_tables());
  int channel_mismatches = 0;
  for (int a = 0; a < 256; ++a) {
    const Units x = alpha_fraction(a);
    for (int n = 0; n < 256; ++n)
      for (int o = 0; o < 256; ++o)
        if (channel_blend(a, n, o) != reference_channel(x, n, o) && ++channel_mismatches <= 5)
          ADD_FAILURE() << "channel[" << a << "][" << n << "][" << o << "] = " << int(channel_blend(a, n, o))
                        << ", expected " << int(reference_channel(x, n, o));
  }
  EXPECT_EQ(channel_mismatches, 0);
  int alpha_mismatches = 0;
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j)
      if (alpha_blend(i, j) != reference_alpha(i, j)) ++alpha_mismatches;
  EXPECT_EQ(alpha_mismatches, 0);
}

class PixelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    page = new_image(16, 8, 32, 1);
    set_write_image(page);
    set_read_image(page);
  }
  ImageHandle page = 0;
};

TEST_F(PixelTest, PlotPixelBlendsByAlpha) {
  struct Case {
    std::uint32_t old_pixel, colour, expected;
    std::uint8_t blend_off;
  };
  const Case cases[] = {
      {0xFF000000, 0x80FFFFFF, 0xFF7F7F7F, 0},  // half: channel averages, truncated
      {0xFF000000, 0x7FFFFFFF, 0xFF7F7F7F, 0},
      {0x00102030, 0x80204060, 0x80183048, 0},  // alpha from the table: [128][0] = 128
      {0xFF123456, 0x00FFFFFF, 0xFF123456, 0},  // alpha 0 leaves the pixel
      {0xFF123456, 0xFFABCDEF, 0xFFABCDEF, 0},  // alpha 255 stores
      {0xFF123456, 0x00ABCDEF, 0x00ABCDEF, 1},  // blend_off stores anything
      {0xFF123456, 0x80ABCDEF, 0x80ABCDEF, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour << " over " << c.old_pixel);
    Image& image = *write_image();
    image.blend_off = c.blend_off;
    image.pixels32()[3 * 16 + 5] = c.old_pixel;
    plot_pixel(5, 3, c.colour);
    EXPECT_EQ(read_pixel(5, 3), c.expected);
  }
}

TEST_F(PixelTest, PlotPixelOtherAlphaUsesTheTables) {
  const std::uint32_t old_pixel = 0xC0204080;
  const std::uint32_t colour = 0x40F0A010;
  write_image()->pixels32()[0] = old_pixel;
  plot_pixel(0, 0, colour);
  const std::uint32_t expected = (std::uint32_t{alpha_blend(0xC0, 0x40)} << 24) |
                                 (std::uint32_t{channel_blend(0x40, 0xF0, 0x20)} << 16) |
                                 (std::uint32_t{channel_blend(0x40, 0xA0, 0x40)} << 8) |
                                 channel_blend(0x40, 0x10, 0x80);
  EXPECT_EQ(read_pixel(0, 0), expected);
  // Independently: a quarter of the new colour over the old one.
  EXPECT_EQ(channel_blend(0x40, 0xF0, 0x20), reference_channel(alpha_fraction(0x40), 0xF0, 0x20));
  EXPECT_EQ((expected >> 16) & 0xFF, 0x54u);
}

TEST_F(PixelTest, FillRectOpaqueCoversExactlyTheRectangle) {
  fill_rect(2, 1, 5, 3, 0xFF112233);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 2 && x <= 5 && y >= 1 && y <= 3;
      EXPECT_EQ(read_pixel(x, y), inside ? 0xFF112233u : 0u) << x << "," << y;
    }
}

TEST_F(PixelTest, FillRectBlendsLikePlotPixel) {
  for (std::uint32_t colour : {0x00FFFFFFu, 0x40FF8000u, 0x7F10FF20u, 0x80FFFFFFu, 0xC8102030u}) {
    SCOPED_TRACE(testing::Message() << std::hex << colour);
    Image& image = *write_image();
    for (int i = 0; i < 16 * 8; ++i) image.pixels32()[i] = 0xFF000000u | (i * 0x010203u);
    std::vector<std::uint32_t> expected(image.pixels32(), image.pixels32() + 16 * 8);
    // What plot_pixel makes of each pixel of the rectangle.
    for (int y = 2; y <= 6; ++y)
      for (int x = 1; x <= 14; ++x) {
        plot_pixel(x, y, colour);
        expected[y * 16 + x] = read_pixel(x, y);
        image.pixels32()[y * 16 + x] = 0xFF000000u | ((y * 16 + x) * 0x010203u);
      }
    fill_rect(1, 2, 14, 6, colour);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.pixels32()));
  }
}

TEST_F(PixelTest, FillRectWithBlendOffStoresTheColour) {
  write_image()->pixels32()[9] = 0xFFFFFFFF;
  write_image()->blend_off = 1;
  fill_rect(0, 0, 15, 7, 0x10203040);
  EXPECT_EQ(read_pixel(9, 0), 0x10203040u);
  EXPECT_EQ(read_pixel(15, 7), 0x10203040u);
}

TEST_F(ScreenTest, PaletteImagesStoreMaskedIndexes) {
  const ImageHandle h = new_image(10, 10, 7, 1);  // four bits
  set_write_image(h);
  set_read_image(h);
  plot_pixel(3, 4, 0x1F);
  EXPECT_EQ(read_pixel(3, 4), 0x0Fu);
  fill_rect(0, 0, 2, 1, 0x25);
  EXPECT_EQ(read_pixel(0, 0), 0x05u);
  EXPECT_EQ(read_pixel(2, 1), 0x05u);
  EXPECT_EQ(read_pixel(3, 1), 0u);
  // A read masks with the image's own mask as well.
  image_in_slot(-h)->pixels[99] = 0xF3;
  EXPECT_EQ(read_pixel(9, 9), 0x03u);
}

TEST_F(ScreenTest, ReadsComeFromTheReadImageAndWritesGoToTheWriteImage) {
  const ImageHandle a = new_image(4, 4, 32, 1);
  const ImageHandle b = new_image(4, 4, 32, 1);
  set_write_image(a);
  set_read_image(b);
  plot_pixel(1, 1, 0xFFABCDEF);
  EXPECT_EQ(read_pixel(1, 1), 0u);
  set_read_image(a);
  EXPECT_EQ(read_pixel(1, 1), 0xFFABCDEFu);
}

}  // namespace
}  // namespace voran

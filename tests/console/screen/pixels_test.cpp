#include "console/screen/pixels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/screen/image_table.h"
#include "console/screen/screen.h"
#include "screen_fixture.h"

namespace voran {
namespace {

// The blend entries computed the plain way: x = a / 255 as a single, the
// terms in extended precision, the sum rounded to single, then to an integer.
std::uint8_t reference_channel(int a, int n, int o) {
  const float x = static_cast<float>(a) / 255.0f;
  const long double sum = static_cast<long double>(x) * n + (1.0L - static_cast<long double>(x)) * o;
  return static_cast<std::uint8_t>(std::nearbyint(static_cast<float>(sum)));
}

std::uint8_t reference_alpha(int i, int j) {
  const float fi = static_cast<float>(i) / 255.0f;
  const float fj = static_cast<float>(j) / 255.0f;
  const float one_minus_i = 1.0f - fi;
  const float one_minus_j = 1.0f - fj;
  const float product = one_minus_i * one_minus_j;
  const float cover = 1.0f - product;
  const float scaled = cover * 255.0f;
  return static_cast<std::uint8_t>(std::nearbyint(scaled));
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
  for (int a = 0; a < 256; ++a)
    for (int n = 0; n < 256; ++n)
      for (int o = 0; o < 256; ++o)
        if (channel_blend(a, n, o) != reference_channel(a, n, o) && ++channel_mismatches <= 5)
          ADD_FAILURE() << "channel[" << a << "][" << n << "][" << o << "] = " << int(channel_blend(a, n, o))
                        << ", expected " << int(reference_channel(a, n, o));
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
  EXPECT_EQ(channel_blend(0x40, 0xF0, 0x20), reference_channel(0x40, 0xF0, 0x20));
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

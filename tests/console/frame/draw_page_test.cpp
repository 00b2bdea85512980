/*
 * Checks four things: copying a 32-bit page onto a frame at a layout's offset and scale, clipping
 * at the frame's edges, the redraw rule of a palette page, and converting a frame into a surface
 * whose channel masks set the byte order. The helpers own their pixel vectors, and the frame
 * target and the image point into them, so each test reads pixels back through at() in row-major
 * order.
 */
#include "console/frame/draw_page.h"

#include <gtest/gtest.h>

#include <vector>

namespace voran {
namespace {

constexpr std::uint32_t marker = 0x5A5A5A5A;

// A frame in memory, filled with a marker so that untouched pixels show.
struct Frame {
  // The pitch is four bytes a pixel; a copied Frame would still point at the first one's vector.
  Frame(int width, int height) : pixels(std::size_t(width) * height, marker), target{nullptr, width * 4, width, height} {
    target.pixels = reinterpret_cast<std::uint8_t*>(pixels.data());
  }
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * target.width + x]; }
  std::vector<std::uint32_t> pixels;
  FrameTarget target;
};

struct Page32 {
  Page32(int width, int height) : words(std::size_t(width) * height) {
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.bytes_per_pixel = 4;
    image.mode = 32;
    // Each word is opaque, with a colour that varies with its index, so a pixel taken from the
    // wrong place shows up in the comparisons.
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    image.pixels = reinterpret_cast<std::uint8_t*>(words.data());
  }
  std::uint32_t at(int x, int y) const { return words[std::size_t(y) * image.width + x]; }
  std::vector<std::uint32_t> words;
  Image image;
};

TEST(DrawPageTest, PageCopiedPixelForPixelAtTheOffset) {
  Page32 page(7, 5);
  Frame frame(12, 9);
  // The layout is frame width, height, scale, then the x and y offsets, so the 7 x 5 page covers
  // columns 3 to 9 and rows 2 to 6.
  draw_page32(page.image, frame.target, WindowLayout{12, 9, 1, 3, 2});
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 3 && x < 10 && y >= 2 && y < 7;
      EXPECT_EQ(frame.at(x, y), inside ? page.at(x - 3, y - 2) : marker) << x << "," << y;
    }
  }
}

TEST(DrawPageTest, ScaleTwoDoublesEveryPixelAcrossAndDown) {
  Page32 page(3, 2);
  Frame frame(10, 6);
  draw_page32(page.image, frame.target, WindowLayout{10, 6, 2, 2, 1});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 1 && y < 5;
      // At scale 2 the 3 x 2 page becomes 6 x 4 at (2, 1), so frame pixel (x, y) comes from page
      // pixel ((x - 2) / 2, (y - 1) / 2).
      EXPECT_EQ(frame.at(x, y), inside ? page.at((x - 2) / 2, (y - 1) / 2) : marker) << x << "," << y;
    }
  }
}

TEST(DrawPageTest, PageLargerThanTheFrameIsCutOff) {
  Page32 page(20, 20);
  Frame frame(8, 6);
  draw_page32(page.image, frame.target, WindowLayout{8, 6, 1, 0, 0});
  EXPECT_EQ(frame.at(7, 5), page.at(7, 5));
  Frame doubled(9, 7);
  draw_page32(page.image, doubled.target, WindowLayout{9, 7, 2, 1, 2});
  EXPECT_EQ(doubled.at(1, 2), page.at(0, 0));
  // Frame (8, 5) maps to page ((8 - 1) / 2, (5 - 2) / 2) = (3, 1); frame rows 2 to 5 hold two
  // whole doubled rows, and row 6 holds only half of one.
  EXPECT_EQ(doubled.at(8, 5), page.at(3, 1));
  EXPECT_EQ(doubled.at(8, 6), marker);  // half a doubled row does not fit: left alone
  // Offsets outside the frame (never laid out so) draw nothing out of bounds.
  Frame shifted(8, 6);
  draw_page32(page.image, shifted.target, WindowLayout{8, 6, 2, -3, -1});
  // With offsets -3 and -1, frame (1, 1) maps to page ((1 + 3) / 2, (1 + 1) / 2) = (2, 1).
  EXPECT_EQ(shifted.at(1, 1), page.at(2, 1));
  EXPECT_EQ(shifted.at(6, 4), page.at(4, 2));
  EXPECT_EQ(shifted.at(0, 0), marker);  // halves of doubled pixels at the edges are left alone
  // Frame (7, 5) would be the first half of page column 5 and row 3, whose second halves fall
  // outside the frame, so only whole doubled pixels are drawn.
  EXPECT_EQ(shifted.at(7, 5), marker);
}

TEST(DrawPageTest, PalettePageIsDrawnOnlyWhenItChanged) {
  std::vector<std::uint8_t> bytes = {0, 1, 2, 3, 1, 1};
  std::vector<std::uint32_t> palette(256, 0xFF000000);
  palette[1] = 0xFF0000AA;
  palette[2] = 0xFF00AA00;
  palette[3] = 0xFFAA0000;
  Image image;
  image.width = 3;
  image.height = 2;
  image.bytes_per_pixel = 1;
  image.pixels = bytes.data();
  image.palette = palette.data();
  Frame frame(3, 2);
  PalettePageCopy copy;
  // The last argument forces a redraw; copy keeps what was last drawn, and the call returns true
  // only when it drew, so an unchanged second call returns false.
  ASSERT_TRUE(draw_palette_page(image, frame.target, WindowLayout{3, 2, 1, 0, 0}, copy, false));
  EXPECT_EQ(frame.at(0, 0), 0xFF000000u);
  EXPECT_EQ(frame.at(2, 0), 0xFF00AA00u);
  EXPECT_EQ(frame.at(0, 1), 0xFFAA0000u);
  EXPECT_FALSE(draw_palette_page(image, frame.target, WindowLayout{3, 2, 1, 0, 0}, copy, false));
  EXPECT_TRUE(draw_palette_page(image, frame.target, WindowLayout{3, 2, 1, 0, 0}, copy, true));
  palette[1] = 0xFF123456;  // a palette change alone redraws
  ASSERT_TRUE(draw_palette_page(image, frame.target, WindowLayout{3, 2, 1, 0, 0}, copy, false));
  EXPECT_EQ(frame.at(1, 0), 0xFF123456u);
  bytes[5] = 3;  // and so does a pixel change
  ASSERT_TRUE(draw_palette_page(image, frame.target, WindowLayout{3, 2, 1, 0, 0}, copy, false));
  EXPECT_EQ(frame.at(2, 1), 0xFFAA0000u);
}

TEST(ConvertFrameTest, ChannelsFollowTheSurfaceMasks) {
  std::vector<std::uint32_t> page = {0xFF112233, 0x80AABBCC};  // bytes: blue, green, red, alpha
  const FrameTarget frame{reinterpret_cast<std::uint8_t*>(page.data()), 8, 2, 1};
  std::vector<std::uint8_t> surface(8, 0xEE);

  // Red and blue swapped.
  convert_frame(frame, surface.data(), 8, 0xFF, 0xFF00, 0xFF0000);
  // The page's bytes in memory are blue, green, red, alpha; with red at mask 0xFF the surface gets
  // red, green, blue, and its fourth byte keeps 0xEE, so alpha is never written.
  EXPECT_EQ(surface, (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0xEE, 0xAA, 0xBB, 0xCC, 0xEE}));

  // Channels in the upper three bytes: any other mask is the fourth byte.
  surface.assign(8, 0xEE);
  convert_frame(frame, surface.data(), 8, 0xFF000000, 0xFF0000, 0xFF00);
  EXPECT_EQ(surface, (std::vector<std::uint8_t>{0xEE, 0x33, 0x22, 0x11, 0xEE, 0xCC, 0xBB, 0xAA}));
}

TEST(ConvertFrameTest, RowsFollowEachSidesPitch) {
  std::vector<std::uint32_t> page = {0x00010203, 0, 0x00040506, 0};  // 1 x 2 frame, 8-byte rows
  const FrameTarget frame{reinterpret_cast<std::uint8_t*>(page.data()), 8, 1, 2};
  std::vector<std::uint8_t> surface(24, 0);
  convert_frame(frame, surface.data(), 12, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_EQ(surface[0], 0x03);
  EXPECT_EQ(surface[2], 0x01);
  // The second page row, 8 bytes on in the page, lands 12 bytes into the surface.
  EXPECT_EQ(surface[12], 0x06);
  EXPECT_EQ(surface[14], 0x04);
  // Nothing is written past a row's single pixel.
  EXPECT_EQ(surface[4], 0);
}

}  // namespace
}  // namespace voran

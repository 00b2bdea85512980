/*
 * Checks drawing a text screen of character and attribute cells onto a frame. It covers glyph
 * colours from the attribute's low and high nibbles, each built-in font's glyph source and width,
 * redrawing only changed cells, character blink, the cursor's blink and place, and a TrueType
 * font. TextScreen owns the cells, the palette and the frame, and draw() passes the same
 * TextScreenCopy each time, so every call after the first is compared against what was drawn
 * before.
 */
#include "console/frame/draw_text_screen.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <vector>

#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/palettes.h"

namespace voran {
namespace {

constexpr std::uint32_t marker = 0x5A5A5A5A;

// A small text screen of its own: cells, the VGA palette, font 16.
struct TextScreen {
  TextScreen(int columns, int rows, std::int32_t font = 16)
      : cells(std::size_t(columns) * rows, 0x0720), palette(vga_palette.begin(), vga_palette.end()) {
    // The font table and glyphs are set up before use_font() asks text_cell_size() for the cell
    // size.
    reset_font_table();
    init_glyphs();
    image.is_text = 1;
    image.width = static_cast<std::uint16_t>(columns);
    image.height = static_cast<std::uint16_t>(rows);
    image.bytes_per_pixel = 2;
    image.font = font;
    image.cursor_column = 1;
    image.cursor_row = 1;
    image.cursor_first_line = 4;
    image.cursor_last_line = 4;
    image.pixels = reinterpret_cast<std::uint8_t*>(cells.data());
    image.palette = palette.data();
    use_font(font);
  }
  // A frame the size of the screen in this font.
  void use_font(std::int32_t font) {
    image.font = font;
    const CellSize cell = text_cell_size(font);
    const int columns = image.width, rows = image.height;
    // The frame covers the whole screen in pixels at scale 1 and is filled with the marker, so any
    // cell that was not drawn shows.
    frame.assign(std::size_t(columns) * cell.width * rows * cell.height, marker);
    target = FrameTarget{reinterpret_cast<std::uint8_t*>(frame.data()), columns * cell.width * 4, columns * cell.width,
                         rows * cell.height};
  }
  void put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
    cells[std::size_t(row) * image.width + column] = static_cast<std::uint16_t>(attribute << 8 | character);
  }
  void draw(std::uint32_t frame_counter, bool full) {
    draw_text_screen(image, target, WindowLayout{target.width, target.height, 1, 0, 0}, frame_counter, full, copy);
  }
  std::uint32_t at(int x, int y) const { return frame[std::size_t(y) * target.width + x]; }

  std::vector<std::uint16_t> cells;
  std::vector<std::uint32_t> palette;
  Image image;
  std::vector<std::uint32_t> frame;
  FrameTarget target;
  TextScreenCopy copy;
};

// Expects cell (column, row) to show glyph rows first_row.. of the 8 x 16 set
// (or the 8 x 8 set), each source pixel repeated `repeat` times across.
void expect_glyph(const TextScreen& screen, int column, int row, const std::uint8_t* glyph, int repeat,
                  std::uint32_t foreground, std::uint32_t background) {
  const CellSize cell = text_cell_size(screen.image.font);
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      // The glyph sets hold one byte a pixel and eight bytes a row; x / repeat shows each source
      // pixel repeat times across, so a 16-wide cell reads columns 0 to 7 twice.
      const bool set = glyph[y * 8 + x / repeat] != 0;
      ASSERT_EQ(screen.at(column * cell.width + x, row * cell.height + y), set ? foreground : background)
          << "cell " << column << "," << row << " pixel " << x << "," << y;
    }
  }
}

TEST(DrawTextScreenTest, CellsShowTheirGlyphInTheirAttributeColours) {
  TextScreen screen(3, 2);
  // In 0x1E the foreground comes from the low nibble, 14, and the background from the high nibble,
  // 1.
  screen.put(1, 0, 'A', 0x1E);  // yellow on blue
  screen.put(2, 1, 0xDB, 0x4F); // full block, white on red
  screen.draw(0, true);
  expect_glyph(screen, 1, 0, glyph_pixels_8x16() + 128 * 'A', 1, vga_palette[14], vga_palette[1]);
  expect_glyph(screen, 2, 1, glyph_pixels_8x16() + 128 * 0xDB, 1, vga_palette[15], vga_palette[4]);
  // The untouched cell is drawn in the default attribute 0x07.
  expect_glyph(screen, 0, 0, glyph_pixels_8x16() + 128 * ' ', 1, vga_palette[7], vga_palette[0]);
}

TEST(DrawTextScreenTest, GlyphSourceOfEachBuiltInFont) {
  struct FontCase {
    std::int32_t font;
    const std::uint8_t* (*glyph)(std::uint8_t);
    int repeat;
  };
  // Fonts 8 and 9 take the 8 x 8 glyphs, 14 and 15 take rows 1 to 14 of the 8 x 16 set, and 16 and
  // 17 take the whole 8 x 16 set; each odd font doubles every pixel across.
  const FontCase cases[] = {
      {8, [](std::uint8_t c) -> const std::uint8_t* { return glyph_pixels_8x8() + 64 * c; }, 1},
      {9, [](std::uint8_t c) -> const std::uint8_t* { return glyph_pixels_8x8() + 64 * c; }, 2},
      {14, [](std::uint8_t c) -> const std::uint8_t* { return glyph_pixels_8x16() + 128 * c + 8; }, 1},  // rows 1 to 14
      {15, [](std::uint8_t c) -> const std::uint8_t* { return glyph_pixels_8x16() + 128 * c + 8; }, 2},
      {16, [](std::uint8_t c) -> const std::uint8_t* { return glyph_pixels_8x16() + 128 * c; }, 1},
      {17, [](std::uint8_t c) -> const std::uint8_t* { return glyph_pixels_8x16() + 128 * c; }, 2},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font);
    TextScreen screen(2, 1, c.font);
    screen.put(0, 0, 'g', 0x0A);
    // 0x70 is black on grey.
    screen.put(1, 0, 0x01, 0x70);
    screen.draw(0, true);
    expect_glyph(screen, 0, 0, c.glyph('g'), c.repeat, vga_palette[10], vga_palette[0]);
    expect_glyph(screen, 1, 0, c.glyph(0x01), c.repeat, vga_palette[0], vga_palette[7]);
  }
}

TEST(DrawTextScreenTest, OnlyChangedCellsAreDrawnAgain) {
  TextScreen screen(4, 2);
  screen.put(0, 0, 'X', 0x07);
  screen.draw(0, true);
  std::fill(screen.frame.begin(), screen.frame.end(), marker);
  screen.put(2, 1, 'Y', 0x07);
  screen.draw(1, false);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      const bool changed = column == 2 && row == 1;
      // The bottom-right pixel of each cell tells whether the cell was drawn after the frame was
      // refilled with the marker; only the cell put after the first draw was.
      EXPECT_EQ(screen.at(column * 8 + 7, row * 16 + 15) != marker, changed) << column << "," << row;
    }
  }
  // A palette change redraws every cell.
  std::fill(screen.frame.begin(), screen.frame.end(), marker);
  // Changing one palette entry redraws even cell (3, 0), whose content is unchanged, in the new
  // grey.
  screen.palette[7] = 0xFF102030;
  screen.draw(2, false);
  expect_glyph(screen, 3, 0, glyph_pixels_8x16() + 128 * ' ', 1, 0xFF102030, vga_palette[0]);
}

TEST(DrawTextScreenTest, BlinkingCharactersHideWhileBitEightOfTheFrameCounterIsSet) {
  TextScreen screen(2, 1);
  // 0x9E sets the blink bit, 0x80, over background 1 and foreground 14.
  screen.put(0, 0, 'B', 0x9E);  // blinking yellow on blue
  screen.put(1, 0, 'C', 0x1E);  // the same, not blinking
  // Counters 7 and 16 have the bit worth 8 clear, so the character shows; counters 8 and 9 have it
  // set, so the cell is drawn all in its background colour.
  screen.draw(7, true);
  expect_glyph(screen, 0, 0, glyph_pixels_8x16() + 128 * 'B', 1, vga_palette[14], vga_palette[1]);
  std::fill(screen.frame.begin(), screen.frame.end(), marker);
  screen.draw(8, false);  // the phase flips: only the blinking cell is drawn
  expect_glyph(screen, 0, 0, glyph_pixels_8x16() + 128 * 'B', 1, vga_palette[1], vga_palette[1]);
  // The non-blinking cell starts at x = 8 and is not drawn again.
  EXPECT_EQ(screen.at(8, 0), marker);
  screen.draw(9, false);
  expect_glyph(screen, 0, 0, glyph_pixels_8x16() + 128 * 'B', 1, vga_palette[1], vga_palette[1]);
  screen.draw(16, false);
  expect_glyph(screen, 0, 0, glyph_pixels_8x16() + 128 * 'B', 1, vga_palette[14], vga_palette[1]);
}

TEST(DrawTextScreenTest, CursorBlinksWithBitFourAndFollowsThePendingLineEnd) {
  TextScreen screen(3, 2);
  screen.image.cursor_visible = 1;
  screen.image.cursor_column = 2;
  screen.image.cursor_row = 1;
  screen.put(1, 0, ' ', 0x1E);
  auto line_colour = [&](int column, int row, int line) { return screen.at(column * 8 + 3, row * 16 + line); };
  // Counters 4, 12, 13 and 20 have the bit worth 4 set and show the cursor; counter 8 does not.
  screen.draw(4, true);  // cursor phase on: line 14 of the 16-line cell, in the foreground colour
  EXPECT_EQ(line_colour(1, 0, 14), vga_palette[14]);
  EXPECT_EQ(line_colour(1, 0, 13), vga_palette[1]);
  EXPECT_EQ(line_colour(1, 0, 15), vga_palette[1]);
  screen.draw(8, false);  // phase off
  EXPECT_EQ(line_colour(1, 0, 14), vga_palette[1]);
  screen.draw(12, false);
  EXPECT_EQ(line_colour(1, 0, 14), vga_palette[14]);

  // With a pending line end of kind 2 the cursor stands at the start of the next row.
  screen.image.pending_line_end = 2;
  screen.draw(13, false);
  EXPECT_EQ(line_colour(1, 0, 14), vga_palette[1]);  // the old place is cleaned up at once
  // The cursor now stands in cell (0, 1) and is drawn in that cell's foreground, grey from
  // attribute 0x07.
  EXPECT_EQ(line_colour(0, 1, 14), vga_palette[7]);
  // ... except on the last row.
  screen.image.cursor_row = 2;
  screen.image.cursor_column = 3;
  // Row 2 is the last of the two rows, so the pending line end leaves the cursor at column 3,
  // which is cell (2, 1).
  screen.draw(20, false);
  EXPECT_EQ(line_colour(0, 1, 14), vga_palette[0]);
  EXPECT_EQ(line_colour(2, 1, 14), vga_palette[7]);

  // An invisible cursor draws nothing.
  screen.image.cursor_visible = 0;
  // Counter 28 has the bit worth 4 set, so only cursor_visible keeps the line from being drawn.
  screen.draw(28, true);
  EXPECT_EQ(line_colour(2, 1, 14), vga_palette[0]);
}

TEST(DrawTextScreenTruetypeTest, CellsTakeTheRenderedCharacterBelowItsTopRow) {
  ASSERT_EQ(TTF_Init(), 0);
  TextScreen screen(2, 1);
  // The font is loaded from a fixed system path; the test expects a handle of 32 or more and a
  // cell 16 lines high.
  const FontHandle font = load_font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 16, "MONOSPACE", 1);
  ASSERT_GE(font, 32);
  screen.use_font(font);
  const CellSize cell = text_cell_size(font);
  ASSERT_EQ(cell.height, 16);
  screen.put(0, 0, 0x9C, 0x1F);  // the pound sign of the code page, white on blue
  screen.draw(0, true);
  // The same character rendered on its own, by its code point.
  const Uint16 pound[2] = {0x00A3, 0};
  // The solid rendering has one byte a pixel, nonzero where the glyph covers it, and the loop
  // reads it through the surface pitch.
  SDL_Surface* rendered = TTF_RenderUNICODE_Solid(font_table[font].renderer, pound, SDL_Color{255, 255, 255, 0});
  ASSERT_NE(rendered, nullptr);
  int set = 0;
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      // Cell line y is compared with rendered line y + 1, so the rendered character's top row is
      // dropped, and pixels past its width or height count as background.
      const bool covered = x < rendered->w && y + 1 < rendered->h &&
                           static_cast<const std::uint8_t*>(rendered->pixels)[(y + 1) * rendered->pitch + x] != 0;
      set += covered;
      ASSERT_EQ(screen.at(x, y), covered ? vga_palette[15] : vga_palette[1]) << x << "," << y;
    }
  }
  // More than ten covered pixels show that the comparison saw the character and not only
  // background.
  EXPECT_GT(set, 10);
  SDL_FreeSurface(rendered);
  TTF_Quit();
}

}  // namespace
}  // namespace voran

// Printing on the calculator's page (870 x 600, 32-bit) with the 20-pixel
// monospaced face: cursor movement, wrapping and the held last column, line
// ends and scrolling, tabs, control codes, glyph pixels in every print mode,
// and the whole report page against its reference picture.
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen/draw_glyph.h"
#include "console/screen/pixels.h"
#include "console/screen/print.h"
#include "console/screen/screen.h"
#include "font_fixture.h"
#include "png_file.h"
#include "report_page.h"

namespace voran {
namespace {

constexpr std::uint32_t opaque_black = 0xFF000000;
constexpr std::uint32_t opaque_white = 0xFFFFFFFF;

class PrintTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    calculator_page();
    load_and_select("MONOSPACE");
    clear_screen(0, 0, 0);
  }

  void load_and_select(const std::string& options) {
    font = load_font(mono_face, 20, options, 1);
    ASSERT_GE(font, 32);
    select_font(font, 0, 0);
    cell_width = font_table[font].cell_width;
    columns = 870 / cell_width;
  }

  static void cursor_to(int row, int column) { set_text_cursor(row, column, 0, 0, 0, 3); }
  static int row() { return page().cursor_row; }
  static int column() { return page().cursor_column; }
  static std::uint32_t pixel(int x, int y) { return page().pixels32()[y * 870 + x]; }
  static void fill_page(std::uint32_t colour) {
    std::fill(page().pixels32(), page().pixels32() + 870 * 600, colour);
  }

  // Coverage of a character as the renderer draws it alone (the oracle for
  // glyph pixels): row j of the cell is row j + 1 of the rendering.
  std::vector<int> coverage(std::uint16_t unit, bool solid) const {
    const Uint16 text[2] = {unit, 0};
    SDL_Color white{255, 255, 255, 0};
    TTF_Font* renderer = font_table[font].renderer;
    SDL_Surface* surface = solid ? TTF_RenderUNICODE_Solid(renderer, text, white)
                                 : TTF_RenderUNICODE_Shaded(renderer, text, white, white);
    std::vector<int> cell(cell_width * 20, 0);
    if (surface == nullptr) return cell;
    for (int j = 0; j < 20 && j + 1 < surface->h; ++j) {
      for (int i = 0; i < cell_width && i < surface->w; ++i) {
        cell[j * cell_width + i] = static_cast<const Uint8*>(surface->pixels)[(j + 1) * surface->pitch + i];
      }
    }
    SDL_FreeSurface(surface);
    return cell;
  }

  FontHandle font = 0;
  int cell_width = 0;
  int columns = 0;
};

TEST_F(PrintTest, TextAdvancesTheCursorOneCellPerCharacter) {
  cursor_to(4, 10);
  print_text("Pre-op K1=", 0);
  EXPECT_EQ(row(), 4);
  EXPECT_EQ(column(), 20);

  print_text("", 0);
  EXPECT_EQ(row(), 4);
  EXPECT_EQ(column(), 20);
  print_text("", 1);
  EXPECT_EQ(row(), 5);
  EXPECT_EQ(column(), 1);
  // Codes 0 to 6, 8 and 14 to 27 are drawn like any other character.
  print_text(std::string("\x01\x08\x0e\x1b", 4), 0);
  EXPECT_EQ(column(), 5);
}

TEST_F(PrintTest, FullRowWithoutLineEndHoldsTheLastColumn) {
  const std::string full_row(columns, 'x');
  cursor_to(5, 1);
  print_text(full_row, 0);
  EXPECT_EQ(row(), 5);
  EXPECT_EQ(column(), columns);
  EXPECT_EQ(page().pending_line_end, 1);

  // The empty text with a line end moves down exactly once.
  print_text("", 1);
  EXPECT_EQ(row(), 6);
  EXPECT_EQ(column(), 1);
  EXPECT_EQ(page().pending_line_end, 0);

  // The next text after a held row starts on the next row.
  cursor_to(8, 1);
  print_text(full_row, 0);
  print_text("y", 0);
  EXPECT_EQ(row(), 9);
  EXPECT_EQ(column(), 2);

  // With a line end the full row ends the line only once.
  cursor_to(12, 1);
  print_text(full_row, 1);
  EXPECT_EQ(row(), 13);
  EXPECT_EQ(column(), 1);
  EXPECT_EQ(page().pending_line_end, 0);

  // A longer text wraps and goes on.
  cursor_to(15, 1);
  print_text(full_row + "abc", 0);
  EXPECT_EQ(row(), 16);
  EXPECT_EQ(column(), 4);
}

TEST_F(PrintTest, LineEndAtTheViewBottomScrollsTheView) {
  // Every character row a colour of its own.
  auto band = [](int r) { return 0xFF000000u | static_cast<std::uint32_t>(r) * 0x00010203u; };
  for (int r = 1; r <= 30; ++r) fill_rect(0, (r - 1) * 20, 869, r * 20 - 1, band(r));
  cursor_to(29, 5);
  print_text("", 1);
  EXPECT_EQ(row(), 29);
  EXPECT_EQ(column(), 1);
  for (int y = 0; y < 600; ++y) {
    const int r = y / 20 + 1;
    const std::uint32_t expected = r <= 28 ? band(r + 1) : r == 29 ? opaque_black : band(30);
    for (int x = 0; x < 870; x += 29) ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
    ASSERT_EQ(pixel(869, y), expected) << y;
  }

  // From the last row (below the view) as well; a transparent background
  // is stored as it is, not blended away.
  page().background = 0x00123456;
  cursor_to(30, 3);
  print_text("", 1);
  EXPECT_EQ(row(), 29);
  EXPECT_EQ(column(), 1);
  EXPECT_EQ(pixel(0, 28 * 20), 0x00123456u);
  EXPECT_EQ(pixel(869, 29 * 20 - 1), 0x00123456u);
  EXPECT_EQ(pixel(0, 27 * 20), opaque_black);  // the old row 29
  EXPECT_EQ(pixel(0, 29 * 20), band(30));
}

TEST_F(PrintTest, Tabs) {
  struct Case {
    int from, to_row, to_column;
    const char* text;
  };
  const int last = columns;  // 79: no multiple of 8
  const Case cases[] = {
      {1, 3, 9, "\t"},
      {8, 3, 9, "\t"},
      {9, 3, 17, "\t"},
      {16, 3, 17, "\t"},
      // The last space of a tab that reaches the right edge holds the cursor.
      {last - 1, 3, last, "\t"},
      // Followed by more text, it wraps and goes on to column 9 of the next row.
      {last - 1, 4, 10, "\tx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    cursor_to(3, c.from);
    print_text(c.text, 0);
    EXPECT_EQ(row(), c.to_row);
    EXPECT_EQ(column(), c.to_column);
  }
}

TEST_F(PrintTest, ControlCodesMoveTheCursor) {
  struct Case {
    int row, column;
    const char* text;
    int to_row, to_column;
  };
  const int last = columns;
  const Case cases[] = {
      {3, 5, "\r\n", 5, 1},        // two line ends
      {1, 1, "\x1d", 1, 1},        // left at the top-left: nothing
      {29, last, "\x1c", 29, last},  // right at the view's bottom-right: nothing
      {3, last, "\x1c", 4, 1},     // right from the last column: next row
      {4, 1, "\x1d", 3, last},     // left from column 1: last column above
      {30, 1, "\x1d", 30, 1},      // left at column 1 below the view: nothing
      {1, 7, "\x1e", 1, 7},        // up at the top row: nothing
      {2, 7, "\x1e", 1, 7},
      {29, 7, "\x1f", 29, 7},      // down at the view's bottom: nothing
      {28, 7, "\x1f", 29, 7},
      {17, 9, "\x0b", 1, 1},       // home
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " code " << int(c.text[0]));
    cursor_to(c.row, c.column);
    print_text(c.text, 0);
    EXPECT_EQ(row(), c.to_row);
    EXPECT_EQ(column(), c.to_column);
  }

  // 12 clears the page and homes the cursor.
  fill_page(0xFF336699);
  cursor_to(9, 9);
  print_text("\x0c", 0);
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(column(), 1);
  EXPECT_EQ(pixel(400, 300), opaque_black);
}

TEST_F(PrintTest, CoverageBlendOfPrintMode3) {
  struct Case {
    std::uint32_t fg, bg, coverage, colour;
  };
  const Case cases[] = {
      {opaque_white, opaque_black, 0, 0xFF000000},   {opaque_white, opaque_black, 128, 0xFF808080},
      {opaque_white, opaque_black, 255, 0xFFFFFFFF}, {opaque_white, 0, 0, 0x00FFFFFF},
      {opaque_white, 0, 128, 0x80FFFFFF},            {opaque_white, 0, 255, 0xFFFFFFFF},
      {0x00FFFFFF, opaque_black, 255, 0x00FFFFFF},   {0x00FFFFFF, opaque_black, 0, 0xFF000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(glyph_blend_colour(c.fg, c.bg, c.coverage), c.colour)
        << std::hex << c.fg << " " << c.bg << " " << std::dec << c.coverage;
  }
}

TEST_F(PrintTest, ShadedGlyphPixelsFollowTheCoverage) {
  // Opaque white on opaque black: each cell pixel is the grey of its coverage.
  const std::vector<int> w = coverage('W', false);
  cursor_to(2, 3);
  print_text("W", 0);
  const int x0 = 2 * cell_width, y0 = 20;
  int partly = 0;
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < cell_width; ++i) {
      const std::uint32_t v = w[j * cell_width + i];
      ASSERT_EQ(pixel(x0 + i, y0 + j), 0xFF000000u | v * 0x010101u) << i << "," << j;
      partly += v > 0 && v < 255;
    }
  }
  EXPECT_GT(partly, 0);

  // A transparent background lets the page show through the glyph's edge.
  const std::vector<int> o = coverage('o', false);
  fill_page(0xFF0000FF);
  page().background = 0;
  cursor_to(4, 1);
  print_text("o", 0);
  int seen[3] = {0, 0, 0};
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < cell_width; ++i) {
      const std::uint8_t v = static_cast<std::uint8_t>(o[j * cell_width + i]);
      const std::uint32_t red = v == 127 || v == 128 ? 127 : channel_blend(v, 255, 0);
      const std::uint32_t expected = v == 0 ? 0xFF0000FF : 0xFF0000FF | red << 16 | red << 8;
      ASSERT_EQ(pixel(i, 60 + j), expected) << i << "," << j << " coverage " << int(v);
      ++seen[v == 0 ? 0 : v == 255 ? 2 : 1];
    }
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);

  // A transparent foreground leaves the inside of a glyph untouched.
  const std::vector<int> block = coverage(0x2588, false);
  fill_page(0xFF336699);
  page().background = opaque_black;
  page().foreground = 0x00FFFFFF;
  cursor_to(6, 1);
  print_text("\xdb", 0);  // the full block
  int inside = 0;
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < cell_width; ++i) {
      const int v = block[j * cell_width + i];
      if (v == 255) { ASSERT_EQ(pixel(i, 100 + j), 0xFF336699u) << i << "," << j; }
      if (v == 0) { ASSERT_EQ(pixel(i, 100 + j), opaque_black) << i << "," << j; }
      inside += v == 255;
    }
  }
  EXPECT_GT(inside, 100);
}

TEST_F(PrintTest, GlyphOnlyAndBackgroundOnlyModes) {
  const std::vector<int> w = coverage('W', false);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    fill_page(0xFF336699);
    page().print_mode = static_cast<std::uint8_t>(mode);
    cursor_to(1, 1);
    print_text("W", 0);
    for (int j = 0; j < 20; ++j) {
      for (int i = 0; i < cell_width; ++i) {
        const int v = w[j * cell_width + i];
        const std::uint32_t p = pixel(i, j);
        if (mode == 1 && v == 0) { ASSERT_EQ(p, 0xFF336699u); }
        if (mode == 1 && v == 255) { ASSERT_EQ(p, opaque_white); }
        if (mode == 2 && v == 255) { ASSERT_EQ(p, 0xFF336699u); }
        if (mode == 2 && v == 0) { ASSERT_EQ(p, opaque_black); }
      }
    }
  }
}

TEST_F(PrintTest, SolidGlyphsNeverMixTheColours) {
  auto check_cell = [&](std::uint32_t set, std::uint32_t clear) {
    const std::vector<int> solid = coverage('W', true);
    int set_count = 0;
    for (int j = 0; j < 20; ++j) {
      for (int i = 0; i < cell_width; ++i) {
        const bool on = solid[j * cell_width + i] != 0;
        ASSERT_EQ(pixel(i, j), on ? set : clear) << i << "," << j;
        set_count += on;
      }
    }
    EXPECT_GT(set_count, 0);
  };
  // A DONTBLEND font: foreground or background, each blended by its own alpha.
  load_and_select("MONOSPACE, DONTBLEND");
  fill_page(opaque_black);
  page().foreground = 0x80FFFFFF;
  cursor_to(1, 1);
  print_text("W", 0);
  check_cell(0xFF7F7F7F, opaque_black);

  // Blending switched off on the page: both colours stored as they are.
  load_and_select("MONOSPACE");
  page().blend_off = 1;
  page().foreground = 0x80FFFFFF;
  page().background = 0x00000000;
  cursor_to(1, 1);
  print_text("W", 0);
  check_cell(0x80FFFFFF, 0x00000000);
}

TEST_F(PrintTest, BuiltInFontsDrawTheirBitmaps) {
  struct Case {
    FontHandle font;
    const std::uint8_t* rows;  // bit-mask rows of 'A'
    int height, repeat;
  };
  const Case cases[] = {
      {8, glyphs_8x8 + 8 * 'A', 8, 1},
      {14, glyphs_8x16 + 16 * 'A' + 1, 14, 1},
      {16, glyphs_8x16 + 16 * 'A', 16, 1},
      {9, glyphs_8x8 + 8 * 'A', 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    select_font(c.font, 0, 0);
    fill_page(0xFF336699);
    cursor_to(2, 2);
    print_text("A", 0);
    const int x0 = 8 * c.repeat, y0 = c.height;
    for (int j = 0; j < c.height; ++j) {
      for (int i = 0; i < 8 * c.repeat; ++i) {
        const bool set = (c.rows[j] & (0x80 >> (i / c.repeat))) != 0;
        ASSERT_EQ(pixel(x0 + i, y0 + j), set ? opaque_white : opaque_black) << i << "," << j;
      }
    }
    EXPECT_EQ(pixel(x0 + 8 * c.repeat, y0), 0xFF336699u);  // the next cell is untouched
    EXPECT_EQ(column(), 3);
  }
  // The classic ROM design of 'A'.
  const std::uint8_t classic_a[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
  EXPECT_TRUE(std::equal(classic_a, classic_a + 8, glyphs_8x8 + 8 * 'A'));
}

TEST_F(PrintTest, TextScreenCellsAndScrolling) {
  select_screen(0, 0, 0, 0, 0, 1);
  Image& screen = page();
  screen.foreground = 14;
  screen.background = 1;
  cursor_to(24, 79);
  print_text("Hi!", 0);  // wraps after column 80 and scrolls the view (rows 1 to 24)
  EXPECT_EQ(row(), 24);
  EXPECT_EQ(column(), 2);
  const std::uint16_t attribute = 0x1E;  // yellow on blue
  EXPECT_EQ(screen.cells()[22 * 80 + 78], ('H' | attribute << 8));  // moved up a row
  EXPECT_EQ(screen.cells()[22 * 80 + 79], ('i' | attribute << 8));
  EXPECT_EQ(screen.cells()[23 * 80 + 0], ('!' | attribute << 8));
  EXPECT_EQ(screen.cells()[23 * 80 + 1], (' ' | attribute << 8));  // scrolled-in blank
  EXPECT_EQ(screen.cells()[24 * 80 + 0], 0x0720);                 // the last row never scrolls
}

TEST_F(PrintTest, ProportionalTabFillsToTheNextMultipleOf64) {
  FontHandle proportional = load_font(proportional_face, 20, "", 0);
  select_font(proportional, 0, 0);
  fill_page(0xFF336699);
  page().background = 0xFF000010;
  cursor_to(2, 11);  // pixel 10
  print_text("\t", 0);
  EXPECT_EQ(column(), 65);  // the next glyph starts on pixel 64
  EXPECT_EQ(pixel(9, 20), 0xFF336699u);
  EXPECT_EQ(pixel(10, 20), 0xFF000010u);
  EXPECT_EQ(pixel(63, 39), 0xFF000010u);
  EXPECT_EQ(pixel(64, 20), 0xFF336699u);

  // No stop left on the row: fill to the edge and end the line.
  cursor_to(2, 851);
  print_text("\t", 1);
  EXPECT_EQ(row(), 3);  // one line end, not two
  EXPECT_EQ(column(), 1);
  EXPECT_EQ(pixel(869, 20), 0xFF000010u);
}

TEST_F(PrintTest, FitTextOnLine) {
  const std::string wipe = "Pre-op K1=" + std::string(27, ' ');
  cursor_to(4, 10);
  fit_text_on_line(wipe);  // 46 cells of 11 pixels fit in 870
  EXPECT_EQ(row(), 4);
  EXPECT_EQ(column(), 10);

  cursor_to(4, columns - 5);
  fit_text_on_line(wipe);
  EXPECT_EQ(row(), 5);
  EXPECT_EQ(column(), 1);

  fit_text_on_line(std::string(200, 'x'));  // column 1: never
  EXPECT_EQ(row(), 5);

  cursor_to(7, 1);
  print_text(std::string(columns, 'x'), 0);  // held
  fit_text_on_line(wipe);
  EXPECT_EQ(row(), 7);
  EXPECT_EQ(page().pending_line_end, 1);
}

TEST_F(PrintTest, UnicodeFontTakesFourByteCharacters) {
  load_and_select("MONOSPACE, UNICODE");
  // 0xE9 is a code point here (e acute), not the code page's theta; the three
  // bytes after the last whole character are dropped.
  const std::vector<int> e_acute = coverage(0x00E9, false);
  ASSERT_NE(e_acute, coverage(0x0398, false));
  cursor_to(2, 1);
  print_text(std::string("\xE9\0\0\0\x0D\0\0\0Z\0\0", 11), 0);
  EXPECT_EQ(row(), 3);  // the 13 ended the line
  EXPECT_EQ(column(), 1);
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < cell_width; ++i) {
      const std::uint32_t v = e_acute[j * cell_width + i];
      ASSERT_EQ(pixel(i, 20 + j), 0xFF000000u | v * 0x010101u) << i << "," << j;
    }
  }
}

TEST_F(PrintTest, NothingPrintsWhileAnErrorIsPending) {
  cursor_to(3, 3);
  raise_error(5);
  print_text("abc", 1);
  EXPECT_EQ(row(), 3);
  EXPECT_EQ(column(), 3);
  EXPECT_EQ(pixel(2 * cell_width + 3, 50), opaque_black);
}

// The whole report of the worked example against its reference picture (made
// by this code, looked at and found right). On a difference the new picture
// is in the build's tests folder, beside the reference's name.
TEST_F(PrintTest, ReportPageMatchesItsReferencePicture) {
  load_and_select("MONOSPACE, italic");
  test::print_report_page();
  EXPECT_EQ(row(), 29);
  EXPECT_EQ(column(), 65);  // after the 64 characters of the exit prompt
  EXPECT_EQ(pending_error(), 0u);

  test::Picture printed{870, 600, std::vector<std::uint32_t>(page().pixels32(), page().pixels32() + 870 * 600)};
  const std::filesystem::path out_dir = "print_test_output";
  std::filesystem::create_directories(out_dir);
  ASSERT_TRUE(test::write_png((out_dir / "report_page.png").string(), printed));

  // The source folder from the environment, else from this file's own path.
  const char* source = std::getenv("VORAN_SOURCE_DIR");
  const std::filesystem::path data_dir =
      source != nullptr ? std::filesystem::path(source) / "tests/console/screen/data"
                        : std::filesystem::path(__FILE__).parent_path() / "data";
  const std::string reference_path = (data_dir / "report_page.png").string();
  test::Picture reference;
  ASSERT_TRUE(test::read_png(reference_path, reference)) << reference_path;
  ASSERT_EQ(reference.width, 870u);
  ASSERT_EQ(reference.height, 600u);
  int differing = 0;
  for (std::size_t k = 0; k < printed.pixels.size(); ++k) differing += printed.pixels[k] != reference.pixels[k];
  EXPECT_EQ(differing, 0) << "see " << std::filesystem::absolute(out_dir / "report_page.png");
}

}  // namespace
}  // namespace voran

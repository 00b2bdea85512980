// Font table: loading TrueType faces at a cell height, the options text,
// selecting fonts for images, text widths and freeing.
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/screen/font_table.h"
#include "console/screen/image_table.h"
#include "console/screen/screen.h"
#include "font_fixture.h"

namespace voran {
namespace {

using FontTableTest = FontTest;

TEST_F(FontTableTest, FreshTableHandsOut32Then33WithMeasuredCell) {
  ASSERT_EQ(load_font(mono_face, 20, "MONOSPACE", 1), 32);
  ASSERT_EQ(load_font(mono_face, 20, "MONOSPACE, italic", 1), 33);
  EXPECT_EQ(pending_error(), 0u);
  for (FontHandle font : {32, 33}) {
    const FontEntry& entry = font_table[font];
    SCOPED_TRACE(font);
    EXPECT_EQ(entry.cell_height, 20);
    // 18 points give this face a line height of exactly 22 = cell height + 2.
    EXPECT_EQ(TTF_FontHeight(entry.renderer), 22);
    int min_x, max_x, min_y, max_y, advance;
    ASSERT_EQ(TTF_GlyphMetrics(entry.renderer, ' ', &min_x, &max_x, &min_y, &max_y, &advance), 0);
    EXPECT_EQ(entry.cell_width, advance);
    EXPECT_GT(entry.cell_width, 0);
  }
  EXPECT_EQ(font_table[32].options, font_monospace);
  EXPECT_EQ(font_table[33].options, font_monospace | font_italic);
  EXPECT_EQ(TTF_GetFontStyle(font_table[33].renderer), TTF_STYLE_ITALIC);
}

TEST_F(FontTableTest, CellHeightIsTheSizeRoundedTiesToEven) {
  struct Case {
    double size;
    int cell_height;
    int line_height;  // what the fitted point size gives this face
  };
  // Line heights of the face by point size: 12 -> 15, 13 -> 17, 18 -> 22,
  // 19 -> 23. A cell of 14 wants 16, which no size gives: the estimate (13)
  // is too high, one down (12) too low, so it ends one up again at 13.
  for (const Case& c : {Case{20, 20, 22}, Case{20.5, 20, 22}, Case{21.5, 22, 24}, Case{14, 14, 17}}) {
    SCOPED_TRACE(c.size);
    reset_font_table();
    ASSERT_EQ(load_font(mono_face, c.size, "", 0), 32);
    EXPECT_EQ(font_table[32].cell_height, c.cell_height);
    EXPECT_EQ(TTF_FontHeight(font_table[32].renderer), c.line_height);
    EXPECT_EQ(font_table[32].cell_width, 0);  // no MONOSPACE: proportional, fixed face or not
  }
}

TEST_F(FontTableTest, FractionalSizeNamesThousandthsOfAPoint) {
  ASSERT_EQ(load_font(mono_face, 0.018, "", 0), 32);
  EXPECT_EQ(font_table[32].cell_height, 20);  // 18 points: line height 22
  // One point has a line height of 2 or less: no cell, the slot stays free.
  EXPECT_EQ(load_font(mono_face, 0.001, "", 0), -1);
  EXPECT_EQ(pending_error(), 0u);
  EXPECT_EQ(load_font(mono_face, 20, "", 0), 33);
}

TEST_F(FontTableTest, SizeLimitsAndMissingFile) {
  EXPECT_EQ(load_font(mono_face, 0.0005, "", 0), 0);
  EXPECT_EQ(pending_error(), 5u);
  clear_pending_error();
  EXPECT_EQ(load_font(mono_face, 1000.5, "", 0), 0);
  EXPECT_EQ(pending_error(), 0u);
  EXPECT_EQ(load_font("/nonexistent/lucon.ttf", 20, "", 0), -1);
  EXPECT_EQ(pending_error(), 0u);
  // Nothing was entered: the first load still takes 32.
  EXPECT_EQ(load_font(mono_face, 20, "", 0), 32);
  // Nothing happens while an error is pending.
  raise_error(13);
  EXPECT_EQ(load_font(mono_face, 20, "", 0), 0);
  EXPECT_EQ(font_table[33].renderer, nullptr);
}

TEST_F(FontTableTest, OptionsText) {
  struct Case {
    const char* options;
    std::int32_t given;
    std::int32_t bits;  // -1: error 5
  };
  const Case cases[] = {
      {"MONOSPACE, italic", 1, font_monospace | font_italic},
      {"  italic ,bold  ", 1, font_italic | font_bold},
      {"Underline,DontBlend,UNICODE", 1, font_underline | font_dontblend | font_unicode},
      {"", 1, 0},
      {"anything at all", 0, 0},
      {"ITALIC,", 1, -1},
      {"BOLD,,ITALIC", 1, -1},
      {"bold,BOLD", 1, -1},
      {" ", 1, -1},
      {"MONO", 1, -1},
      {"ITALIC\t", 1, -1},  // only blanks are trimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    reset_font_table();
    clear_pending_error();
    FontHandle font = load_font(mono_face, 20, c.options, c.given);
    if (c.bits < 0) {
      EXPECT_EQ(font, 0);
      EXPECT_EQ(pending_error(), 5u);
      EXPECT_EQ(font_table[32].renderer, nullptr);
    } else {
      ASSERT_EQ(font, 32);
      EXPECT_EQ(pending_error(), 0u);
      EXPECT_EQ(font_table[32].options, c.bits);
      EXPECT_EQ(TTF_GetFontStyle(font_table[32].renderer), c.bits & 7);
    }
  }
}

TEST_F(FontTableTest, MonospaceRefusesAProportionalFaceAndFreesTheSlot) {
  EXPECT_EQ(load_font(proportional_face, 20, "MONOSPACE", 1), -1);
  EXPECT_EQ(pending_error(), 0u);
  EXPECT_EQ(font_table[32].renderer, nullptr);
  EXPECT_EQ(load_font(mono_face, 20, "MONOSPACE", 1), 32);
}

TEST_F(FontTableTest, SelectFontSetsTheGridAndHomesTheCursor) {
  ImageHandle page_handle = calculator_page();
  FontHandle font = load_font(mono_face, 20, "MONOSPACE, italic", 1);
  set_text_cursor(5, 7, 0, 0, 0, 3);
  select_font(font, 0, 0);
  ASSERT_EQ(pending_error(), 0u);
  Image& image = page();
  EXPECT_EQ(image.font, font);
  EXPECT_EQ(grid_rows(image), 30);
  EXPECT_EQ(image.top_row, 1);
  EXPECT_EQ(image.bottom_row, 29);
  EXPECT_EQ(grid_columns(image), 870 / font_table[font].cell_width);
  EXPECT_EQ(image.cursor_row, 1);
  EXPECT_EQ(image.cursor_column, 1);

  // A double-width built-in font on a graphics image: 75 rows of 8 pixels.
  select_font(9, page_handle, 1);
  EXPECT_EQ(pending_error(), 0u);
  EXPECT_EQ(image.font, 9);
  EXPECT_EQ(image.bottom_row, 74);
  EXPECT_EQ(grid_columns(image), 54);
}

TEST_F(FontTableTest, SelectFontRefusesInvalidFontsAndImages) {
  ImageHandle page_handle = calculator_page();
  for (FontHandle font : {7, 10, 31, 40, 1024, -1}) {
    SCOPED_TRACE(font);
    select_font(font, 0, 0);
    EXPECT_EQ(pending_error(), 258u);
    EXPECT_EQ(page().font, 16);
    clear_pending_error();
  }
  select_font(8, -(-page_handle + 1), 1);  // a slot never handed out
  EXPECT_EQ(pending_error(), 258u);
  EXPECT_EQ(page().font, 16);
}

TEST_F(FontTableTest, TextScreenTakesOnlyMonospacedFontsOnAllItsPages) {
  select_screen(0, 0, 0, 0, 0, 1);
  FontHandle proportional = load_font(mono_face, 20, "", 0);
  select_font(proportional, 0, 0);
  EXPECT_EQ(pending_error(), 5u);
  clear_pending_error();

  set_text_cursor(3, 4, 0, 0, 0, 3);
  select_font(8, 0, 0);
  EXPECT_EQ(pending_error(), 0u);
  for (std::int32_t page_number = 0; page_number < page_count(); ++page_number) {
    EXPECT_EQ(image_in_slot(page_slot(page_number))->font, 8) << page_number;
  }
  EXPECT_EQ(write_image()->cursor_row, 3);  // cursors and views stay
  EXPECT_EQ(write_image()->cursor_column, 4);
}

TEST_F(FontTableTest, TextPixelWidth) {
  ImageHandle page_handle = calculator_page();
  EXPECT_EQ(text_pixel_width("abc", 0, 0), 24);  // built-in font 16
  EXPECT_EQ(text_pixel_width("", 0, 0), 0);

  FontHandle mono = load_font(mono_face, 20, "MONOSPACE", 1);
  select_font(mono, 0, 0);
  EXPECT_EQ(text_pixel_width("abc", page_handle, 1), 3 * font_table[mono].cell_width);

  FontHandle proportional = load_font(proportional_face, 20, "", 0);
  select_font(proportional, 0, 0);
  const std::int32_t narrow = text_pixel_width("i", 0, 0);
  const std::int32_t wide = text_pixel_width("W", 0, 0);
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow);
  EXPECT_EQ(text_pixel_width("iWi", 0, 0), 2 * narrow + wide);

  // A text image has no pixel widths.
  ImageHandle text_image = new_image(80, 25, 0, 1);
  EXPECT_EQ(text_pixel_width("abc", text_image, 1), 0);
  EXPECT_EQ(pending_error(), 5u);
  EXPECT_EQ(text_pixel_width("abc", 0, 0), 0);  // nothing while an error is pending
}

// The main thread opens the composition font while the program thread loads
// its own: every opening gets a slot of its own, and each slot holds the
// face opened into it.
TEST_F(FontTableTest, ThreadsOpeningFontsAtOnceGetSlotsOfTheirOwn) {
  constexpr int per_thread = 40;
  std::vector<FontHandle> main_fonts, program_fonts;
  auto open_many = [](std::vector<FontHandle>& fonts, double size) {
    for (int k = 0; k < per_thread; ++k) fonts.push_back(open_font(mono_face.c_str(), size, 0));
  };
  std::thread program([&] { open_many(program_fonts, 12); });
  open_many(main_fonts, 20);
  program.join();
  std::set<FontHandle> slots;
  for (const auto* fonts : {&main_fonts, &program_fonts}) {
    for (FontHandle font : *fonts) {
      ASSERT_GE(font, 32);
      slots.insert(font);
      EXPECT_EQ(font_table[font].cell_height, fonts == &main_fonts ? 20 : 12) << "slot " << font;
    }
  }
  EXPECT_EQ(slots.size(), std::size_t{2 * per_thread});
}

TEST_F(FontTableTest, FreeFont) {
  calculator_page();
  FontHandle used = load_font(mono_face, 20, "MONOSPACE", 1);
  FontHandle spare = load_font(mono_face, 12, "MONOSPACE", 1);
  select_font(used, 0, 0);

  EXPECT_EQ(free_font(used), 0);
  EXPECT_EQ(pending_error(), 5u);
  clear_pending_error();
  EXPECT_EQ(free_font(8), 0);
  EXPECT_EQ(pending_error(), 258u);
  clear_pending_error();

  EXPECT_EQ(free_font(spare), spare);
  EXPECT_EQ(font_table[spare].renderer, nullptr);
  EXPECT_EQ(load_font(mono_face, 20, "", 0), spare);
}

}  // namespace
}  // namespace voran

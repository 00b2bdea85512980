/*
 * Checks set_text_cursor and clear_screen on two kinds of screen: an 870 x 600 32-bit page using
 * font slot 32, and the 80 x 25 start-up text screen. Each test calls one function and then reads
 * back the cursor fields, the pending error, and the pixels or cells. The last argument of
 * set_text_cursor is a bit set of which arguments apply: 1 row, 2 column, 4 visibility, 8 first
 * line, 16 last line. A refused call leaves pending error 5, and that error stays until
 * clear_pending_error.
 */
#include "console/screen/text_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/screen/image_table.h"
#include "console/screen/pixels.h"
#include "console/screen/screen.h"
#include "screen_fixture.h"

namespace voran {
namespace {

// The calculator's page: 870 x 600 pixels, 32-bit, with a 20-pixel font of
// 10-pixel cells (30 grid rows, view 1 to 29, 87 columns).
class CalculatorPageTest : public ScreenTest {
 protected:
  // The order matters: start_up_screen sets the grow mark, selecting the new page clears it again,
  // and only then is font 32 attached to the page. The grid then comes out as 600 / 20 = 30 rows
  // and 870 / 10 = 87 columns.
  void SetUp() override {
    ScreenTest::SetUp();
    start_up_screen();
    // Slot 32 is filled in directly with no renderer, so these tests only exercise its cell height
    // and width.
    font_table[32] = FontEntry{nullptr, 20, 10, font_monospace | font_italic};
    page = new_image(870, 600, 32, 1);
    select_screen(page, 0, 0, 0, 0, 1);
    set_image_font(*write_image(), 32);
    ASSERT_FALSE(error_pending());
  }
  Image& image() { return *write_image(); }
  ImageHandle page = 0;
};

TEST_F(CalculatorPageTest, GridOfTheTwentyPixelFont) {
  EXPECT_EQ(grid_rows(image()), 30);
  EXPECT_EQ(grid_columns(image()), 87);
  // Row 30 exists but lies below the view, so the view's bottom row is one less than the grid row
  // count.
  EXPECT_EQ(image().bottom_row, 29);
}

TEST_F(CalculatorPageTest, RowsOfTheViewAndTheLastRowAreAccepted) {
  // Row 30 is accepted like rows 1 to 29, even though it is outside the view.
  for (std::int32_t row = 1; row <= 30; ++row) {
    SCOPED_TRACE(row);
    set_text_cursor(row, 10, 0, 0, 0, 3);
    EXPECT_FALSE(error_pending());
    EXPECT_EQ(image().cursor_row, row);
    EXPECT_EQ(image().cursor_column, 10);
  }
}

TEST_F(CalculatorPageTest, OutOfRangeArgumentsAreRefusedAndChangeNothing) {
  struct Case {
    std::int32_t row, column, visible, first, last, given;
  };
  const Case cases[] = {
      {31, 1, 0, 0, 0, 3}, {0, 1, 0, 0, 0, 3},  {-4, 1, 0, 0, 0, 1}, {5, 0, 0, 0, 0, 3},
      {5, 88, 0, 0, 0, 3}, {0, 0, 2, 0, 0, 4},  {0, 0, -1, 0, 0, 4}, {0, 0, 0, 32, 0, 8},
      {0, 0, 0, 0, 32, 16}, {4, 1, 0, 0, -1, 19},
  };
  // The cursor starts at a known 3,4, so any partial update by a refused call would show up.
  image().cursor_row = 3;
  image().cursor_column = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " given " << c.given);
    clear_pending_error();
    set_text_cursor(c.row, c.column, c.visible, c.first, c.last, c.given);
    EXPECT_EQ(pending_error(), 5u);
    EXPECT_EQ(image().cursor_row, 3);
    EXPECT_EQ(image().cursor_column, 4);
    EXPECT_EQ(image().cursor_visible, 0);
  }
  // While error 5 is still pending, the check only confirms that the code stays 5; the column is
  // checked again after clearing the error.
  set_text_cursor(1, 87, 0, 0, 0, 3);  // the last column is fine
  EXPECT_EQ(pending_error(), 5u);      // still the first error
  clear_pending_error();
  set_text_cursor(1, 87, 0, 0, 0, 3);
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(image().cursor_column, 87);
}

TEST_F(CalculatorPageTest, PendingLineEnd) {
  image().cursor_row = 6;
  image().cursor_column = 87;
  image().pending_line_end = 1;
  // A call that changes only the look turns the held value 1 into 2 and leaves the cursor where it
  // is.
  set_text_cursor(0, 0, 1, 0, 0, 4);  // only the look of the cursor
  EXPECT_EQ(image().pending_line_end, 2);
  EXPECT_EQ(image().cursor_row, 6);
  EXPECT_EQ(image().cursor_column, 87);
  EXPECT_EQ(image().cursor_visible, 1);

  // Given a row alone, the column stays at 87 and the held line end is dropped.
  set_text_cursor(9, 0, 0, 0, 0, 1);  // a row alone moves and clears it
  EXPECT_EQ(image().pending_line_end, 0);
  EXPECT_EQ(image().cursor_row, 9);
  EXPECT_EQ(image().cursor_column, 87);

  image().pending_line_end = 1;
  set_text_cursor(0, 3, 0, 0, 0, 2);
  EXPECT_EQ(image().pending_line_end, 0);
  EXPECT_EQ(image().cursor_column, 3);
}

// The grow mark was cleared in SetUp, so row 31 is refused and the displayed image stays the page.
TEST_F(CalculatorPageTest, CalculatorPageRefusesToGrow) {
  // Selecting the page cleared the start-up mark: row 31 is refused.
  set_text_cursor(31, 1, 0, 0, 0, 1);
  EXPECT_EQ(pending_error(), 5u);
  EXPECT_EQ(display_image_handle(), page);
}

TEST_F(CalculatorPageTest, ClearScreenFillsTheBackgroundAndHomesTheCursor) {
  // A new image starts at all zeros. clear_screen with given 0 paints opaque black, homes the
  // cursor, zeroes the turn angle and centres the graphics point: 870 / 2 = 435 and 600 / 2 = 300.
  const std::uint32_t* pixels = image().pixels32();
  EXPECT_TRUE(std::all_of(pixels, pixels + 870 * 600, [](std::uint32_t p) { return p == 0; }));
  image().cursor_row = 12;
  image().cursor_column = 40;
  image().turn_angle = 90;
  clear_screen(0, 0, 0);
  EXPECT_FALSE(error_pending());
  EXPECT_TRUE(std::all_of(pixels, pixels + 870 * 600, [](std::uint32_t p) { return p == 0xFF000000u; }));
  EXPECT_EQ(image().cursor_row, 1);
  EXPECT_EQ(image().cursor_column, 1);
  EXPECT_EQ(image().turn_angle, 0.0);
  EXPECT_EQ(image().graphics_x, 435.0f);
  EXPECT_EQ(image().graphics_y, 300.0f);
}

TEST_F(CalculatorPageTest, ClearScreenStoresTheColourUnblended) {
  // Given 3 makes the colour apply. Alpha 0x40 is stored as is, not mixed with the old pixel, and
  // blend_off is 0 again after the call.
  clear_screen(0, 0x40123456, 3);
  EXPECT_EQ(read_pixel(0, 0), 0x40123456u);
  EXPECT_EQ(read_pixel(869, 599), 0x40123456u);
  EXPECT_EQ(image().blend_off, 0);  // restored afterwards
}

TEST_F(CalculatorPageTest, ClearScreenMethodTwoClearsTheViewRowsOnly) {
  fill_rect(0, 0, 869, 599, 0xFF0000FF);
  // With top_row 3 and bottom row 29, method 2 clears pixel rows (3 - 1) * 20 = 40 through 29 * 20
  // - 1 = 579, and the cursor goes to the view's top row.
  image().top_row = 3;
  clear_screen(2, 0, 1);
  // The view is rows 3 to 29: pixel rows 40 to 579.
  EXPECT_EQ(read_pixel(5, 39), 0xFF0000FFu);
  EXPECT_EQ(read_pixel(5, 40), 0xFF000000u);
  EXPECT_EQ(read_pixel(869, 579), 0xFF000000u);
  EXPECT_EQ(read_pixel(5, 580), 0xFF0000FFu);
  EXPECT_EQ(image().cursor_row, 3);
}

TEST_F(CalculatorPageTest, ClearScreenRefusesABadMethod) {
  // Methods below 0 and above 2 set error 5 and change neither the cursor nor any pixel.
  for (std::int32_t method : {-1, 3}) {
    clear_pending_error();
    image().cursor_row = 7;
    clear_screen(method, 0, 1);
    EXPECT_EQ(pending_error(), 5u);
    EXPECT_EQ(image().cursor_row, 7);
    EXPECT_EQ(read_pixel(0, 0), 0u);
  }
}

TEST_F(CalculatorPageTest, ClearScreenWithinTheViewport) {
  // The viewport covers x 10 to 19 and y 20 to 29, each 10 pixels wide. The graphics point becomes
  // the start plus half the span: 10 + 5 = 15 and 20 + 5 = 25.
  image().view_kind = 1;
  image().view_x1 = 10;
  image().view_y1 = 20;
  image().view_x2 = 19;
  image().view_y2 = 29;
  clear_screen(0, 0, 0);  // no method: the viewport
  EXPECT_EQ(read_pixel(10, 20), 0xFF000000u);
  EXPECT_EQ(read_pixel(19, 29), 0xFF000000u);
  EXPECT_EQ(read_pixel(9, 20), 0u);
  EXPECT_EQ(read_pixel(20, 29), 0u);
  EXPECT_EQ(image().graphics_x, 15.0f);
  EXPECT_EQ(image().graphics_y, 25.0f);
  clear_screen(0, 0, 1);  // method 0: all of it
  EXPECT_EQ(read_pixel(0, 0), 0xFF000000u);
}

TEST_F(ScreenTest, ClearScreenOnAPaletteImage) {
  // Colour 4 is one past the largest value that two bits can hold, so it is refused while 3 fills
  // every pixel.
  set_write_image(new_image(40, 30, 1, 1));  // two bits: colours 0 to 3
  set_read_image(write_image_handle());
  clear_screen(0, 4, 3);
  EXPECT_EQ(pending_error(), 5u);
  clear_pending_error();
  clear_screen(0, 3, 3);
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(read_pixel(0, 0), 3u);
  EXPECT_EQ(read_pixel(39, 29), 3u);
}

// Text screen cases.
class TextScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // start_up_screen leaves the grow mark set; the grow tests depend on this.
    start_up_screen();
  }
  // Rows and columns are 1-based, and cells are stored row by row, width cells per row.
  static std::uint16_t cell(std::int32_t row, std::int32_t column) {
    return write_image()->cells()[(row - 1) * write_image()->width + (column - 1)];
  }
  static void fill_cells(std::uint16_t value) {
    Image& image = *write_image();
    std::fill(image.cells(), image.cells() + image.width * image.height, value);
  }
};

TEST_F(TextScreenTest, ClearScreenMethodsOnCells) {
  write_image()->foreground = 7 + 16;  // blinking light grey
  struct Case {
    std::int32_t method, given;
    bool view_cleared, last_row_cleared;
  };
  // Method 0 clears all 25 rows whether given is 2 or 3. Method 1 leaves every cell untouched, and
  // method 2 spares row 25. Every case homes the cursor.
  const Case cases[] = {{0, 2, true, true}, {0, 3, true, true}, {1, 3, false, false}, {2, 3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " given " << c.given);
    fill_cells(0x4E41);
    write_image()->cursor_row = 9;
    clear_screen(c.method, 1, c.given);
    ASSERT_FALSE(error_pending());
    // Blue background (1), blink bit and foreground 7: ((1*2 + 16) * 8 + 7) = 0x97.
    const std::uint16_t blank = 0x9720;
    EXPECT_EQ(cell(1, 1), c.view_cleared ? blank : 0x4E41);
    EXPECT_EQ(cell(24, 80), c.view_cleared ? blank : 0x4E41);
    EXPECT_EQ(cell(25, 1), c.last_row_cleared ? blank : 0x4E41);
    EXPECT_EQ(write_image()->cursor_row, 1);
    EXPECT_EQ(write_image()->cursor_column, 1);
  }
}

TEST_F(TextScreenTest, CursorLookIsSharedByEveryDisplayPage) {
  set_text_cursor(0, 0, 1, 2, 7, 4 | 8 | 16);
  ASSERT_FALSE(error_pending());
  for (std::int32_t page = 0; page < 8; ++page) {
    const Image& image = *image_in_slot(page_slot(page));
    EXPECT_EQ(image.cursor_visible, 1) << page;
    EXPECT_EQ(image.cursor_first_line, 2) << page;
    EXPECT_EQ(image.cursor_last_line, 7) << page;
  }
  // A user image keeps its look to itself.
  const ImageHandle other = new_image(10, 5, 0, 1);
  set_write_image(other);
  set_text_cursor(0, 0, 0, 0, 0, 4);
  EXPECT_EQ(image_in_slot(2)->cursor_visible, 1);
}

TEST_F(TextScreenTest, GrowsOnDemandToFiftyRows) {
  Image& before = *write_image();
  before.foreground = 14;
  before.background = 1;
  // Each cell gets attribute 0x1E and a low byte that varies, so the 4000-byte snapshot (80 * 25 *
  // 2) can catch any shift of the old rows.
  for (std::int32_t i = 0; i < 80 * 25; ++i) before.cells()[i] = static_cast<std::uint16_t>(0x1E00 | (i & 0xFF));
  std::vector<std::uint8_t> first_rows(text_cell_block(), text_cell_block() + 4000);
  // The frame mark is set to 1 so the test can see that growing resets it to 0.
  previous_frame_mark.store(1);

  // Row 40 is past 25 with the mark set, so the screen grows to 50 rows with font 8. Colours,
  // cursor and the old rows are kept, and every new cell is 0x0720.
  set_text_cursor(40, 5, 0, 0, 0, 3);
  ASSERT_FALSE(error_pending());
  EXPECT_FALSE(grow_on_demand());
  EXPECT_EQ(previous_frame_mark.load(), 0);
  Image& after = *write_image();
  EXPECT_EQ(after.width, 80);
  EXPECT_EQ(after.height, 50);
  EXPECT_EQ(after.font, 8);
  EXPECT_EQ(after.bottom_row, 49);
  EXPECT_EQ(after.cursor_row, 40);
  EXPECT_EQ(after.cursor_column, 5);
  EXPECT_EQ(after.foreground, 14u);
  EXPECT_EQ(after.background, 1u);
  EXPECT_EQ(page_count(), 8);
  EXPECT_EQ(display_image(), &after);
  EXPECT_EQ(after.pixels, text_cell_block());
  EXPECT_EQ(std::memcmp(text_cell_block(), first_rows.data(), 4000), 0);
  const auto* rest = reinterpret_cast<const std::uint16_t*>(text_cell_block() + 4000);
  EXPECT_TRUE(std::all_of(rest, rest + (text_cell_block_size - 4000) / 2, [](std::uint16_t c) { return c == 0x0720; }));

  // The mark is used up: the grown screen refuses row 51 like any other.
  set_text_cursor(51, 1, 0, 0, 0, 1);
  EXPECT_EQ(pending_error(), 5u);
}

TEST_F(TextScreenTest, GrowOnDemandRefusals) {
  struct Case {
    std::int32_t row, column, given;
  };
  // Above 50 rows, or a bad column: refused, and the mark is spent either way.
  const Case cases[] = {{51, 1, 3}, {30, 81, 3}, {30, 0, 3}};
  // The mark is set again before each case because each refusal uses it up, and the height stays
  // 25.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    clear_pending_error();
    set_grow_on_demand(true);
    set_text_cursor(c.row, c.column, 0, 0, 0, c.given);
    EXPECT_EQ(pending_error(), 5u);
    EXPECT_FALSE(grow_on_demand());
    EXPECT_EQ(write_image()->height, 25);
  }
  // Without the mark a row below the screen is simply refused.
  clear_pending_error();
  set_text_cursor(26, 1, 0, 0, 0, 1);
  EXPECT_EQ(pending_error(), 5u);
  // Row 25, the last row, needs no growth.
  clear_pending_error();
  // Row 25 fits without growing, so the mark survives the call.
  set_grow_on_demand(true);
  set_text_cursor(25, 1, 0, 0, 0, 3);
  EXPECT_FALSE(error_pending());
  EXPECT_TRUE(grow_on_demand());
  EXPECT_EQ(write_image()->height, 25);
}

TEST_F(TextScreenTest, AnyOtherScreenSelectionClearsTheMark) {
  // Only a final argument of 1, as used in start_up_screen, sets the mark; 3 clears it.
  select_screen(0, 0, 0, 0, 0, 3);  // the same screen, but not the start-up call
  EXPECT_FALSE(grow_on_demand());
}

}  // namespace
}  // namespace voran

/*
 * Tests the image table and screen selection. Handles are negative slot numbers: -10 names slot
 * 10. The text screen keeps its eight pages in slots 2 to 9, with their cells in one shared block.
 * new_image, copy_image and select_screen take slots that are free, and the most recently freed
 * slot is taken first. The display, write and read images are tracked as handles. A screen change
 * asks the presenter thread to pause and waits until it acknowledges the pause or the stop flag is
 * set.
 */
#include "console/screen/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "console/screen/image_table.h"
#include "console/screen/palettes.h"
#include "console/screen/screen.h"
#include "screen_fixture.h"

namespace voran {
namespace {

using ImageTest = ScreenTest;

TEST_F(ImageTest, TextScreenHasEightPagesInSlotsTwoToNine) {
  select_screen(0, 0, 0, 0, 0, 1);
  ASSERT_FALSE(error_pending());
  ASSERT_EQ(page_count(), 8);
  for (int page = 0; page < 8; ++page) {
    SCOPED_TRACE(page);
    // Page p lives in slot p + 2, so page 0 is slot 2 and its handle is -2.
    EXPECT_EQ(page_slot(page), page + 2);
    const Image& image = *image_in_slot(page + 2);
    EXPECT_EQ(image.in_use, 1);
    EXPECT_EQ(image.is_text, 1);
    EXPECT_EQ(image.mode, 0);
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.height, 25);
    EXPECT_EQ(image.font, 16);
    EXPECT_EQ(image.bottom_row, 24);
    EXPECT_EQ(image.cursor_first_line, 4);
    EXPECT_EQ(image.cursor_last_line, 4);
    EXPECT_NE(image.flags & display_page, 0u);
    // Cells live in the shared block, one 4096-byte page after another.
    EXPECT_EQ(image.pixels, text_cell_block() + page * 4096);
    EXPECT_EQ(image.flags & owns_pixels, 0u);
  }
  // The whole shared block, all eight pages, is checked, not just the cells of one page.
  const auto* cells = reinterpret_cast<const std::uint16_t*>(text_cell_block());
  EXPECT_TRUE(std::all_of(cells, cells + text_cell_block_size / 2, [](std::uint16_t c) { return c == 0x0720; }));
  // Right after the text screen is selected, the display, write and read images are all page 0.
  EXPECT_EQ(display_image_handle(), -2);
  EXPECT_EQ(write_image_handle(), -2);
  EXPECT_EQ(read_image_handle(), -2);
  EXPECT_EQ(write_image(), image_in_slot(2));
}

TEST_F(ImageTest, HandlesAfterStartUpAndSlotReuse) {
  start_up_screen();
  // After start-up, slots up to 9 are taken, so the first new image gets slot 10 and the next one
  // slot 11.
  EXPECT_EQ(new_image(870, 600, 32, 1), -10);
  EXPECT_EQ(new_image(870, 600, 32, 1), -11);
  free_image(-11, 1);
  EXPECT_FALSE(error_pending());
  // Freeing only clears in_use, and the next new image takes the same slot 11 again.
  EXPECT_EQ(image_in_slot(11)->in_use, 0);
  EXPECT_EQ(new_image(870, 600, 32, 1), -11);
}

TEST_F(ImageTest, SelectingTheCalculatorPageFreesTextPagesSlotTwoLast) {
  start_up_screen();
  const ImageHandle page = new_image(870, 600, 32, 1);
  ASSERT_EQ(page, -10);
  // The mark is set to 1 first, to show that a real screen change resets it to 0.
  previous_frame_mark.store(1);
  select_screen(page, 0, 0, 0, 0, 1);
  ASSERT_FALSE(error_pending());
  // After switching to the calculator page, grow_on_demand reports false.
  EXPECT_FALSE(grow_on_demand());
  EXPECT_EQ(previous_frame_mark.load(), 0);
  for (int slot = 2; slot <= 9; ++slot) EXPECT_EQ(image_in_slot(slot)->in_use, 0) << slot;
  EXPECT_EQ(display_image_handle(), -10);
  EXPECT_EQ(write_image_handle(), -10);
  EXPECT_EQ(read_image_handle(), -10);
  EXPECT_TRUE(screen_is_user_image());
  EXPECT_NE(user_image(page).flags & display_page, 0u);
  // Released 3..9, then 2: the most recently released comes back first.
  EXPECT_EQ(copy_image(0, 0), -2);
  EXPECT_EQ(copy_image(0, 0), -9);
  EXPECT_EQ(new_image(4, 4, 32, 1), -8);
}

TEST_F(ImageTest, NewImageArgumentErrors) {
  start_up_screen();
  struct Case {
    std::int32_t width, height, mode;
    ErrorCode error;
  };
  // Each case fails with error 5 and handle 0: a width or height of zero or below, modes 3, 14 and
  // 31, and a width of 70000.
  const Case cases[] = {
      {0, 10, 32, 5}, {10, 0, 32, 5}, {-3, 10, 32, 5}, {10, 10, 3, 5},
      {10, 10, 14, 5}, {10, 10, 31, 5}, {70000, 10, 32, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mode " << c.mode);
    clear_pending_error();
    EXPECT_EQ(new_image(c.width, c.height, c.mode, 1), 0);
    EXPECT_EQ(pending_error(), c.error);
  }
  clear_pending_error();
  // Mode 256 is not a screen mode, but it is accepted for an image.
  const ImageHandle h = new_image(10, 10, 256, 1);
  EXPECT_LT(h, 0);
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(user_image(h).mode, 256);
}

TEST_F(ImageTest, NothingHappensWhileAnErrorIsPending) {
  start_up_screen();
  raise_error(5);
  EXPECT_EQ(new_image(10, 10, 32, 1), 0);
  EXPECT_EQ(copy_image(0, 0), 0);
  // Mode 13 is a valid screen, so the display image stays at -2 only because error 5 is still
  // pending, and that error is kept as it was.
  select_screen(13, 0, 0, 0, 0, 1);
  EXPECT_EQ(display_image_handle(), -2);
  EXPECT_EQ(pending_error(), 5u);
}

// One row of the record values new_image(64, 48, mode, 1) is expected to set.
struct ModeDefaults {
  std::int32_t mode;
  std::uint8_t bits, bytes;
  std::uint32_t mask;
  std::int32_t font;
  std::uint32_t foreground, background;
  std::int32_t transparent;
};

TEST_F(ImageTest, RecordDefaultsByMode) {
  const ModeDefaults rows[] = {
      {0, 16, 2, 0xFFFF, 16, 7, 0, -1},
      {1, 2, 1, 3, 8, 3, 0, -1},
      {2, 1, 1, 1, 8, 1, 0, -1},
      {9, 4, 1, 15, 14, 15, 0, -1},
      {10, 2, 1, 3, 14, 3, 0, -1},
      {11, 1, 1, 1, 16, 1, 0, -1},
      {13, 8, 1, 255, 8, 15, 0, -1},
      {32, 32, 4, 0xFFFFFFFF, 16, 0xFFFFFFFF, 0xFF000000, 0},
      {256, 8, 1, 255, 16, 15, 0, -1},
  };
  for (const ModeDefaults& row : rows) {
    SCOPED_TRACE(row.mode);
    const ImageHandle h = new_image(64, 48, row.mode, 1);
    ASSERT_LT(h, 0);
    const Image& image = user_image(h);
    EXPECT_EQ(image.bits_per_pixel, row.bits);
    EXPECT_EQ(image.bytes_per_pixel, row.bytes);
    EXPECT_EQ(image.colour_mask, row.mask);
    EXPECT_EQ(image.font, row.font);
    EXPECT_EQ(image.foreground, row.foreground);
    EXPECT_EQ(image.draw_colour, row.foreground);
    EXPECT_EQ(image.background, row.background);
    EXPECT_EQ(image.transparent_colour, row.transparent);
    EXPECT_EQ(image.print_mode, 3);
    EXPECT_EQ(image.cursor_row, 1);
    EXPECT_EQ(image.cursor_column, 1);
    EXPECT_EQ(image.top_row, 1);
    // Default font's rows minus the last one; a text image counts its height.
    const std::int32_t rows_of_grid = row.mode == 0 ? 48 : 48 / font_table[row.font].cell_height;
    EXPECT_EQ(image.bottom_row, std::max(1, rows_of_grid - 1));
    EXPECT_EQ(image.draw_scale, 1.0);
    EXPECT_EQ(image.flags & owns_pixels, owns_pixels);
    // Only 32-bit images lack a palette; every other mode owns a 256-entry copy of its mode's
    // default palette.
    if (row.mode == 32) {
      EXPECT_EQ(image.palette, nullptr);
      EXPECT_EQ(image.flags & owns_palette, 0u);
    } else {
      ASSERT_NE(image.palette, nullptr);
      EXPECT_EQ(image.flags & owns_palette, owns_palette);
      EXPECT_TRUE(std::equal(image.palette, image.palette + 256, default_palette(row.mode).begin()));
    }
    if (row.mode != 0) {
      // For a 64 x 48 image, the view ends at width - 1 and height - 1, and the graphics position
      // starts at the centre, 32, 24.
      EXPECT_EQ(image.view_x2, 63);
      EXPECT_EQ(image.view_y2, 47);
      EXPECT_EQ(image.graphics_x, 32.0f);
      EXPECT_EQ(image.graphics_y, 24.0f);
      EXPECT_EQ(image.window_x2, 63.0f);
      EXPECT_EQ(image.window_scale_x, 1.0f);
    }
  }
}

TEST_F(ImageTest, NewImageStorageStartsBlank) {
  const Image& page = user_image(new_image(870, 600, 32, 1));
  const std::uint32_t* pixels = page.pixels32();
  // Each kind is checked over its full element count: 870 x 600 pixels, 40 x 10 cells, 30 x 20
  // one-byte pixels.
  EXPECT_TRUE(std::all_of(pixels, pixels + 870 * 600, [](std::uint32_t p) { return p == 0; }));
  const Image& text = user_image(new_image(40, 10, 0, 1));
  EXPECT_TRUE(std::all_of(text.cells(), text.cells() + 400, [](std::uint16_t c) { return c == 0x0720; }));
  const Image& indexed = user_image(new_image(30, 20, 13, 1));
  EXPECT_TRUE(std::all_of(indexed.pixels, indexed.pixels + 600, [](std::uint8_t p) { return p == 0; }));
}

TEST_F(ImageTest, NewImageWithoutModeTakesOverFromTheWriteImage) {
  const ImageHandle source = new_image(100, 100, 13, 1);
  set_write_image(source);
  Image& from = user_image(source);
  from.palette[5] = 0xFF123456;
  from.foreground = 9;
  from.background = 2;
  from.transparent_colour = 4;
  from.blend_off = 1;
  from.print_mode = 1;
  from.font = 14;
  // With a mode of 0 and a last argument of 0, the mode, palette entries, font, colours and print
  // settings come from the write image, not from the mode defaults.
  const ImageHandle h = new_image(70, 60, 0, 0);
  ASSERT_LT(h, 0);
  const Image& image = user_image(h);
  EXPECT_EQ(image.mode, 13);
  EXPECT_EQ(image.palette[5], 0xFF123456u);
  // The palette is copied into storage of its own, not shared with the source.
  EXPECT_NE(image.palette, from.palette);
  EXPECT_EQ(image.font, 14);
  // Font 14 on a height of 60 gives 60 / 14 = 4 rows, so bottom_row is 3.
  EXPECT_EQ(image.bottom_row, 60 / 14 - 1);
  EXPECT_EQ(image.foreground, 9u);
  EXPECT_EQ(image.background, 2u);
  EXPECT_EQ(image.transparent_colour, 4);
  EXPECT_EQ(image.blend_off, 1);
  EXPECT_EQ(image.print_mode, 1);
}

TEST_F(ImageTest, SelectScreenErrors) {
  start_up_screen();
  struct Case {
    std::int32_t value;
    ErrorCode error;
  };
  const ImageHandle freed = new_image(8, 8, 32, 1);
  free_image(freed, 1);
  // Modes 32 and 256 are valid for new_image but are refused as screens with 5; a freed slot, -500
  // and -1 give 258. After each failure, the text screen stays displayed with its 8 pages.
  const Case cases[] = {{3, 5}, {6, 5}, {14, 5}, {32, 5}, {256, 5}, {freed, 258}, {-500, 258}, {-1, 258}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    clear_pending_error();
    select_screen(c.value, 0, 0, 0, 0, 1);
    EXPECT_EQ(pending_error(), c.error);
    EXPECT_EQ(display_image_handle(), -2);
    EXPECT_EQ(page_count(), 8);
  }
}

TEST_F(ImageTest, SelectingTheCurrentScreenChangesNothing) {
  start_up_screen();
  const ImageHandle page = new_image(870, 600, 32, 1);
  select_screen(page, 0, 0, 0, 0, 1);
  Image& image = user_image(page);
  image.cursor_row = 7;
  image.cursor_column = 12;
  previous_frame_mark.store(1);
  select_screen(page, 0, 0, 0, 0, 1);
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(image.cursor_row, 7);
  EXPECT_EQ(image.cursor_column, 12);
  // The mark stays 1 and the cursor is untouched, unlike the real change tested above, where the
  // mark drops to 0.
  EXPECT_EQ(previous_frame_mark.load(), 1);
  EXPECT_EQ(display_image_handle(), page);

  // The text screen likewise, when it is already the screen.
  select_screen(0, 0, 0, 0, 0, 1);
  const Image* text = display_image();
  previous_frame_mark.store(1);
  select_screen(0, 0, 0, 0, 0, 1);
  EXPECT_EQ(display_image(), text);
  EXPECT_EQ(previous_frame_mark.load(), 1);
}

TEST_F(ImageTest, UserScreenLivesOnWhenAnotherScreenIsSelected) {
  start_up_screen();
  const ImageHandle page = new_image(870, 600, 32, 1);
  select_screen(page, 0, 0, 0, 0, 1);
  select_screen(0, 0, 0, 0, 0, 1);
  ASSERT_FALSE(error_pending());
  const Image& image = user_image(page);
  EXPECT_EQ(image.in_use, 1);
  // Leaving the screen clears display_page but keeps the image in use; freeing it then succeeds,
  // whereas freeing the displayed image gives 5.
  EXPECT_EQ(image.flags & display_page, 0u);
  EXPECT_FALSE(screen_is_user_image());
  EXPECT_EQ(display_image()->mode, 0);
  free_image(page, 1);
  EXPECT_FALSE(error_pending());
}

TEST_F(ImageTest, APageOfTheCurrentScreenCannotBecomeTheScreen) {
  start_up_screen();
  // -5 names slot 5, page 3 of the current text screen; it is refused with 5 and stays in use.
  select_screen(-5, 0, 0, 0, 0, 1);
  EXPECT_EQ(pending_error(), 5u);
  EXPECT_EQ(image_in_slot(5)->in_use, 1);
  EXPECT_EQ(display_image_handle(), -2);
}

TEST_F(ImageTest, ModeScreensHaveTheirSize) {
  select_screen(13, 0, 0, 0, 0, 1);
  ASSERT_FALSE(error_pending());
  EXPECT_EQ(display_image()->width, 320);
  EXPECT_EQ(display_image()->height, 200);
  EXPECT_NE(display_image()->flags & display_page, 0u);
  select_screen(12, 0, 0, 0, 0, 1);
  EXPECT_EQ(display_image()->width, 640);
  EXPECT_EQ(display_image()->height, 480);
  EXPECT_EQ(display_image()->mode, 12);
}

TEST_F(ImageTest, FreeImageErrorsAndCurrentImages) {
  start_up_screen();
  const ImageHandle page = new_image(870, 600, 32, 1);
  select_screen(page, 0, 0, 0, 0, 1);

  free_image(page, 1);
  EXPECT_EQ(pending_error(), 5u);
  EXPECT_EQ(user_image(page).in_use, 1);
  clear_pending_error();

  // Handle 0 names no image that can be freed and gives 5, while an unknown handle such as -300
  // gives 258.
  free_image(0, 1);
  EXPECT_EQ(pending_error(), 5u);
  clear_pending_error();

  free_image(-300, 1);
  EXPECT_EQ(pending_error(), 258u);
  clear_pending_error();

  // The write and read images fall back to the display image when freed.
  const ImageHandle work = copy_image(0, 0);
  set_write_image(work);
  set_read_image(work);
  // Freeing the write image makes both the write and read images fall back to the display image,
  // here the page.
  free_image(0, 0);  // without a handle: the write image
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(user_image(work).in_use, 0);
  EXPECT_EQ(write_image_handle(), page);
  EXPECT_EQ(read_image_handle(), page);
  EXPECT_EQ(write_image(), &user_image(page));
}

TEST_F(ImageTest, CopyImageCopiesRecordPixelsAndPalette) {
  start_up_screen();
  Image& text = *display_image();
  // The cell and cursor are changed before copying, to show that the copy takes the current
  // contents and record, not the defaults.
  text.cells()[3] = 0x1F41;
  text.cursor_row = 5;
  const ImageHandle copy = copy_image(0, 1);
  ASSERT_LT(copy, 0);
  const Image& image = user_image(copy);
  EXPECT_EQ(image.cells()[3], 0x1F41);
  EXPECT_NE(image.pixels, text.pixels);
  EXPECT_EQ(image.cursor_row, 5);
  // The copy gets its own pixels and palette and is not a display page, even though its source is
  // one.
  EXPECT_EQ(image.flags & display_page, 0u);
  EXPECT_EQ(image.flags & (owns_pixels | owns_palette), owns_pixels | owns_palette);
  EXPECT_NE(image.palette, text.palette);
  EXPECT_TRUE(std::equal(image.palette, image.palette + 256, text.palette));

  copy_image(-600, 1);
  EXPECT_EQ(pending_error(), 258u);
}

TEST_F(ImageTest, CopyImagePixels) {
  const ImageHandle a = new_image(20, 10, 32, 1);
  const ImageHandle b = new_image(20, 10, 32, 1);
  user_image(a).pixels32()[57] = 0xFF00FF00;
  copy_image_pixels(a, b);
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(user_image(b).pixels32()[57], 0xFF00FF00u);

  struct Case {
    ImageHandle source, target;
  };
  const ImageHandle other_size = new_image(10, 20, 32, 1);
  const ImageHandle two_bit = new_image(20, 10, 1, 1);
  const ImageHandle eight_bit = new_image(20, 10, 13, 1);
  // All five cases give 5, including unknown handles: differing size, a 32-bit source into 8 bits,
  // and an 8-bit source into a 2-bit image whose colour mask is narrower.
  const Case refused[] = {{a, other_size}, {a, eight_bit}, {eight_bit, two_bit}, {a, -400}, {-400, a}};
  for (const Case& c : refused) {
    SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target);
    clear_pending_error();
    copy_image_pixels(c.source, c.target);
    EXPECT_EQ(pending_error(), 5u);
  }
  clear_pending_error();
  user_image(two_bit).pixels[3] = 2;
  // A 2-bit source fits the 8-bit target's wider mask, so pixel values are copied as they are.
  copy_image_pixels(two_bit, eight_bit);  // a wider mask takes the narrower one's pixels
  EXPECT_FALSE(error_pending());
  EXPECT_EQ(user_image(eight_bit).pixels[3], 2);
}

TEST_F(ImageTest, PagesOfAUserScreenAreMadeOnDemand) {
  const ImageHandle page = new_image(200, 100, 13, 1);
  select_screen(page, 0, 0, 0, 0, 1);
  user_image(page).font = 14;
  // Asking for page 3 creates only that page: the page count grows to 4, and pages 1 and 2 stay
  // without a slot.
  const std::int32_t slot = resolve_page(3);
  ASSERT_GT(slot, 0);
  EXPECT_EQ(page_count(), 4);
  EXPECT_EQ(page_slot(1), 0);
  const Image& made = *image_in_slot(slot);
  EXPECT_EQ(made.width, 200);
  EXPECT_EQ(made.height, 100);
  EXPECT_EQ(made.mode, 13);
  EXPECT_EQ(made.font, 14);
  EXPECT_EQ(made.bottom_row, 100 / 14 - 1);
  // The made page shares the screen's palette without owning it, so freeing it leaves the screen's
  // palette alone.
  EXPECT_EQ(made.palette, user_image(page).palette);
  EXPECT_EQ(made.flags & owns_palette, 0u);
  EXPECT_NE(made.flags & display_page, 0u);
  EXPECT_EQ(resolve_page(3), slot);

  // A non-negative argument is taken as a page number, so page 3 resolves to its slot's handle.
  set_write_image(3);
  EXPECT_EQ(write_image_handle(), -slot);
  // An unknown handle gives 258 and leaves the read image where it was.
  set_read_image(-777);
  EXPECT_EQ(pending_error(), 258u);
  EXPECT_EQ(read_image_handle(), page);
}

TEST_F(ImageTest, TableGrowthKeepsCurrentImagesAndHandles) {
  start_up_screen();
  const ImageHandle first = new_image(2, 2, 32, 1);
  set_write_image(first);
  std::set<ImageHandle> handles{first};
  // 4200 more images force the table to grow, and the handles stay unique, down to -(10 + 4200).
  for (int i = 0; i < 4200; ++i) handles.insert(new_image(1, 1, 32, 1));
  ASSERT_FALSE(error_pending());
  EXPECT_EQ(handles.size(), 4201u);
  EXPECT_EQ(*handles.begin(), -(10 + 4200));
  // The current images are still found by slot after growth, and still show the records they had
  // before.
  EXPECT_EQ(write_image(), image_in_slot(10));
  EXPECT_EQ(display_image(), image_in_slot(2));
  EXPECT_EQ(read_image(), image_in_slot(2));
  EXPECT_EQ(write_image()->width, 2);
  // A freed slot inside the grown part is reused like any other.
  free_image(-4000, 1);
  EXPECT_EQ(new_image(1, 1, 32, 1), -4000);
}

TEST_F(ImageTest, ScreenChangeWaitsForThePresenter) {
  start_up_screen();
  const ImageHandle page = new_image(870, 600, 32, 1);
  // With the main loop marked as running, select_screen requests a pause and waits until the
  // presenter acknowledges it.
  main_loop_running.store(1);
  std::atomic<bool> done{false};
  std::atomic<int> acknowledged{0};
  std::thread presenter([&] {
    // Counts a request before granting it: a grant of a request it had not
    // yet seen would go uncounted.
    while (!done.load()) {
      if (present_pause.load() == 1) {
        acknowledged.fetch_add(1);
        acknowledge_present_pause();
      }
    }
  });
  select_screen(page, 0, 0, 0, 0, 1);
  done.store(true);
  presenter.join();
  // Exactly one request is expected for one screen change, and the request is cleared once the
  // wait is over.
  EXPECT_EQ(acknowledged.load(), 1);
  EXPECT_EQ(present_pause.load(), 0);
  EXPECT_EQ(display_image_handle(), page);
}

// The end path stops presenting and waits for the program thread: a screen
// change that waits for the presenter then must not wait for ever.
TEST_F(ImageTest, ScreenChangeEndsItsWaitOnTheStopFlag) {
  start_up_screen();
  const ImageHandle page = new_image(870, 600, 32, 1);
  main_loop_running.store(1);
  std::thread end_path([] {
    while (present_pause.load() != 1) std::this_thread::yield();
    stop_flag.store(1);
  });
  select_screen(page, 0, 0, 0, 0, 1);
  end_path.join();
  EXPECT_EQ(present_pause.load(), 0);
  EXPECT_EQ(display_image_handle(), page);
}

TEST_F(ImageTest, NoPauseWhilePresentationIsOff) {
  start_up_screen();
  const ImageHandle page = new_image(16, 16, 32, 1);
  main_loop_running.store(1);
  // With automatic presentation off, select_screen does not request a pause.
  automatic_presentation.store(0);
  select_screen(page, 0, 0, 0, 0, 1);  // would wait forever if it asked for a pause
  EXPECT_EQ(present_pause.load(), 0);
  EXPECT_EQ(display_image_handle(), page);
}

}  // namespace
}  // namespace voran

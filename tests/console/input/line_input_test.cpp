// The line editor on the calculator's page (870 x 600, 32-bit, the 20-pixel
// italic monospaced face): keys are put in the key buffer before the call,
// and the page it leaves is compared with a fresh page on which the expected
// line was printed directly.
#include "console/input/line_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "console/input/key_buffer.h"
#include "console/input/number_reader.h"
#include "console/runtime/errors.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/print.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"
#include "tests/support/console_state.h"

namespace voran {
namespace {

constexpr int page_width = 870;
constexpr int page_height = 600;
constexpr int prompt_row = 4;
constexpr int prompt_column = 10;
const std::string prompt = "Pre-op K1=? ";

class LineInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::reset_console_state());
    const test::CalculatorPage made = test::make_calculator_page();
    page = made.page;
    font = made.font;
    ASSERT_GE(font, 32);
    clear_screen(0, 0, 0);
    set_input_variable(1, &value, type_single);
  }

  void TearDown() override {
    stop_flag.store(0);
    clear_pending_error();
    set_line_input_clock(nullptr);
  }

  // Polls condition until it holds; false after 10 s (a hang, not a timing).
  template <class Condition>
  static bool wait_until(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Keys as the keyboard translation delivers them: a character byte, or 0
  // and a scan code for an extended key.
  static bool keys_waiting() {
    return low_memory_byte(key_buffer_head).load() != low_memory_byte(key_buffer_tail).load();
  }

  static void keys(const std::string& text) {
    for (char c : text) append_keystroke(static_cast<std::uint8_t>(c), 0);
  }

  void prompt_at(int row, int column) {
    set_text_cursor(row, column, 0, 0, 0, 3);
    print_text(prompt, 0);
  }

  // A fresh page of the same kind with text printed at the prompt's place.
  ImageHandle expected_page(int row, int column, const std::string& text, int line_end) {
    ImageHandle kept = write_image_handle();
    ImageHandle fresh = new_image(page_width, page_height, 32, 1);
    set_write_image(fresh);
    select_font(font, 0, 0);
    clear_screen(0, 0, 0);
    set_text_cursor(row, column, 0, 0, 0, 3);
    print_text(prompt + text, line_end);
    set_write_image(kept);
    return fresh;
  }

  static int differing_pixels(ImageHandle a, ImageHandle b) {
    const Image* first = image_in_slot(-a);
    const Image* second = image_in_slot(-b);
    int count = 0;
    for (int i = 0; i < page_width * page_height; ++i) count += first->pixels32()[i] != second->pixels32()[i];
    return count;
  }

  // Runs the editor on the page with the prompt at row 4, column 10.
  void edit(const std::string& typed) {
    prompt_at(prompt_row, prompt_column);
    keys(typed);
    read_line_input(1, 1);
  }

  void expect_line(const std::string& shown) {
    ImageHandle fresh = expected_page(prompt_row, prompt_column, shown, 1);
    EXPECT_EQ(differing_pixels(page, fresh), 0) << "the page should show \"" << shown << "\"";
    const Image* expected = image_in_slot(-fresh);
    EXPECT_EQ(write_image()->cursor_row, expected->cursor_row);
    EXPECT_EQ(write_image()->cursor_column, expected->cursor_column);
  }

  ImageHandle page = 0;
  FontHandle font = 0;
  float value = -1.0f;
};

struct EditCase {
  const char* name;
  std::string typed;
  std::string shown;
  float value;
};

TEST_F(LineInputTest, KeysAreEchoedTakenBackAndStored) {
  const EditCase cases[] = {
      {"empty line", "\r", "", 0.0f},
      {"plain number", "43.25\r", "43.25", 43.25f},
      {"negative", "-7\r", "-7", -7.0f},
      {"exponent", "1.5e3\r", "1.5e3", 1500.0f},
      {"hexadecimal", "&H10\r", "&H10", 16.0f},
      {"point first", "-.5\r", "-.5", -0.5f},
      {"letter, space, comma, plus, second point, Esc", "4a 3,+.2.\x1b" "5\r", "43.25", 43.25f},
      {"0 then 5", "05\r", "0", 0.0f},
      {"lone point", ".\r", ".", 0.0f},
      {"five and a point", "5.\r", "5.", 5.0f},
      {"backspace", "43\b\r", "4", 4.0f},
      {"backspace on an empty line", "\b\b7\r", "7", 7.0f},
      {"tab spaces are taken back", "4\t3\r", "43", 43.0f},
      {"ignored controls", "4\n\x0b\x0c\x1c\x1d\x1e\x1f" "3\r", "43", 43.0f},
      {"quoted", "\"12\"3\r", "\"12\"", 12.0f},
  };
  for (const EditCase& row : cases) {
    SCOPED_TRACE(row.name);
    clear_screen(0, 0, 0);
    value = -1.0f;
    edit(row.typed);
    EXPECT_EQ(value, row.value);
    expect_line(row.shown);
  }
}

TEST_F(LineInputTest, ExtendedKeysAreIgnored) {
  prompt_at(prompt_row, prompt_column);
  keys("4");
  append_keystroke(0, 0x48);  // up arrow
  append_keystroke(0, 0x3B);  // F1
  keys("2\r");
  read_line_input(1, 1);
  EXPECT_EQ(value, 42.0f);
  expect_line("42");
}

// A redraw that ends on the last column must leave the cursor held there, so
// that the next key starts the next row instead of overwriting the last one.
TEST_F(LineInputTest, RejectionAtTheEndOfTheRowKeepsTheHeldCursor) {
  const int columns = page_width / font_table[font].cell_width;
  const int column = columns - static_cast<int>(prompt.size()) - 4;  // "12345" ends on the last column
  prompt_at(prompt_row, column);
  keys("12345x6\r");
  read_line_input(1, 1);
  EXPECT_EQ(value, 123456.0f);
  ImageHandle fresh = expected_page(prompt_row, column, "123456", 1);
  EXPECT_EQ(differing_pixels(page, fresh), 0);
}

TEST_F(LineInputTest, PendingErrorReturnsAtOnce) {
  prompt_at(prompt_row, prompt_column);
  keys("5\r");
  value = 3.0f;
  raise_error(5);
  read_line_input(1, 1);
  EXPECT_EQ(value, 3.0f);
  clear_pending_error();
  EXPECT_EQ(poll_key(), "5");  // the keys were not taken
}

TEST_F(LineInputTest, ImageCopiesAreFreedAndReadImageRestored) {
  auto images_in_use = [] {
    int count = 0;
    for (std::int32_t slot = 0; slot < 64; ++slot) {
      const Image* image = image_in_slot(slot);
      count += image != nullptr && image->in_use != 0;
    }
    return count;
  };
  ImageHandle other = new_image(10, 10, 32, 1);
  set_read_image(other);
  const int before = images_in_use();
  edit("4x\r");
  EXPECT_EQ(images_in_use(), before);
  EXPECT_EQ(read_image_handle(), other);
  EXPECT_EQ(write_image()->cursor_visible, 0);
}

TEST_F(LineInputTest, StopFlagEndsTheWait) {
  prompt_at(prompt_row, prompt_column);
  const int typed_from = write_image()->cursor_column;
  keys("12");
  std::thread editor([] { read_line_input(1, 1); });
  // Both keys echoed: the editor has taken them and waits for the next.
  const bool echoed = wait_until([&] { return write_image()->cursor_column == typed_from + 2; });
  stop_flag.store(1);
  editor.join();
  ASSERT_TRUE(echoed);
  EXPECT_EQ(value, 12.0f);
}

// The bar is a 1-pixel XOR line at the left edge of the cursor cell, shown
// while bit 9 of the tick count is clear. The ticks come from a clock the
// test sets.
std::atomic<std::uint32_t> test_ticks{0};

TEST_F(LineInputTest, CursorBarBlinksWithTheTickCount) {
  set_line_input_clock([] { return test_ticks.load(); });
  test_ticks.store(100);
  prompt_at(prompt_row, prompt_column);
  const Image* image = image_in_slot(-page);
  const int cell_width = font_table[font].cell_width;
  const int x = cell_width * (prompt_column + static_cast<int>(prompt.size()) - 1);
  const int y = 20 * (prompt_row - 1);
  auto bar_is = [&](std::uint32_t colour) {
    return image->pixels32()[y * page_width + x] == colour &&
           image->pixels32()[(y + 19) * page_width + x] == colour;
  };
  const std::uint32_t drawn = 0x00FFFFFF, clear = 0xFF000000;
  std::thread editor([] { read_line_input(1, 1); });
  const bool shown = wait_until([&] { return bar_is(drawn); });
  const bool beside_untouched = image->pixels32()[y * page_width + x + 1] == clear;
  test_ticks.store(512 + 100);
  const bool hidden = wait_until([&] { return bar_is(clear); });
  test_ticks.store(1024 + 100);
  const bool shown_again = wait_until([&] { return bar_is(drawn); });
  keys("\r");
  editor.join();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(beside_untouched);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(shown_again);
  expect_line("");  // no bar left behind
}

}  // namespace
}  // namespace voran

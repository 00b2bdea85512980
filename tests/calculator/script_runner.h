// script_runner: runs the calculator's script in process, without a window,
// on a thread of its own as the frame's program thread would: the console
// tables in their start-up state, the start-up text screen, and a stand-in
// Windows folder whose fonts\lucon.ttf is the monospaced face. Keys go into
// the key buffer like the keyboard translation's; the page is read directly.
// The script never returns: Esc parks it in end_program (the stop request is
// set), and stop() ends it the way the frame's end path does, through the
// stop flag. Shared by the script tests and the calculator benchmark.
#pragma once

#include <SDL.h>
#include <SDL_thread.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calculator/script.h"
#include "console/frame/unlocked_page_reads.h"
#include "console/input/key_buffer.h"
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

namespace voran::test {

inline constexpr int page_width = 870;
inline constexpr int page_height = 600;
inline const std::string exit_prompt = "   Press <Esc> to terminate the program, any other key to repeat";

// A folder standing in for the Windows folder: fonts/lucon.ttf links to the
// monospaced face.
inline std::string windows_folder() {
  namespace fs = std::filesystem;
  fs::path folder = fs::absolute("calculator_windows");
  fs::create_directories(folder / "fonts");
  fs::path font = folder / "fonts" / "lucon.ttf";
  std::error_code ignored;
  fs::remove(font, ignored);
  fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", font);
  return folder.string();
}

template <class Condition>
bool wait_until(Condition condition, int milliseconds = 15000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class ScriptRunner {
 public:
  ~ScriptRunner() { stop(); }

  // with_font false leaves SYSTEMROOT unset: the font cannot be loaded and the
  // error report (no display: no box, so it continues) leads to the built-in font.
  void start(bool with_font = true) {
    reset_console_state();
    select_screen(0, 0, 0, 0, 0, 1);
    set_grow_on_demand(true);
    unsetenv("DISPLAY");  // an error report must not wait for an answer here
    if (with_font) setenv("SYSTEMROOT", windows_folder().c_str(), 1);
    else unsetenv("SYSTEMROOT");
    thread_ = SDL_CreateThread(
        [](void*) {
          run_calculator_script();
          return 0;
        },
        nullptr);
  }

  // Ends the script as the end path does: the stop flag, then its thread's end.
  void stop() {
    if (thread_ == nullptr) return;
    stop_flag.store(1);
    event_flag.store(1);
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    stop_flag.store(0);
    event_flag.store(0);
    clear_pending_error();
  }

  static bool key_buffer_full() {
    std::uint8_t tail = low_memory_byte(key_buffer_tail).load();
    std::uint8_t next = tail + 2 == 62 ? 30 : static_cast<std::uint8_t>(tail + 2);
    return next == low_memory_byte(key_buffer_head).load();
  }
  static bool key_buffer_empty() {
    return low_memory_byte(key_buffer_head).load() == low_memory_byte(key_buffer_tail).load();
  }

  // Keys typed as the keyboard translation delivers them, waiting for room.
  static void type(const std::string& keys) {
    for (char key : keys) {
      while (key_buffer_full()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      append_keystroke(static_cast<std::uint8_t>(key), 0);
    }
  }
  static void type_extended(std::uint8_t scan) {
    while (key_buffer_full()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    append_keystroke(0, scan);
  }

  // The calculator's page (the screen once the script has made it).
  static Image* page() {
    Image* image = display_image();
    return image != nullptr && image->width == page_width && image->height == page_height ? image : nullptr;
  }
  // Polled while the script writes the page, without a lock, as the
  // presenter reads it: a value caught mid-write only means another poll.
  static bool cursor_at(int row, int column) {
    const UnlockedPageReads unlocked;
    const Image* image = page();
    return image != nullptr && image->cursor_row == row && image->cursor_column == column;
  }
  // The line editor waits for keys at (row, column): the prompt before it is
  // complete. The cursor alone does not tell that: before each prompt the
  // script wipes the row with spaces from the prompt's column on, and the
  // cursor passes the prompt's end on the way. The editor shows the text
  // cursor only while it reads, and sets it after the prompt was printed.
  static bool editor_waits_at(int row, int column) {
    const UnlockedPageReads unlocked;
    const Image* image = page();
    return image != nullptr && image->cursor_row == row && image->cursor_column == column &&
           image->cursor_visible != 0;
  }
  // The report is complete when the cursor stands after the exit prompt (the
  // last text of the report, and the only one on its row).
  static bool report_shown() { return cursor_at(29, 1 + static_cast<int>(exit_prompt.size())); }

 private:
  SDL_Thread* thread_ = nullptr;
};

// A fresh 32-bit page in the calculator page's font with texts printed at
// (row, column) cells, as the comparison for what the script drew. It prints
// through the write image, so the script must not be drawing meanwhile: call
// it while the script waits for the end-of-case key, or after stop().
struct PlacedText {
  int row;
  int column;
  std::string text;
};

inline ImageHandle reference_page(std::initializer_list<PlacedText> texts) {
  ImageHandle kept = write_image_handle();
  FontHandle font = write_image()->font;
  ImageHandle fresh = new_image(page_width, page_height, 32, 1);
  set_write_image(fresh);
  select_font(font, 0, 0);
  clear_screen(0, 0, 0);
  for (const PlacedText& placed : texts) {
    set_text_cursor(placed.row, placed.column, 0, 0, 0, 3);
    print_text(placed.text, 0);
  }
  set_write_image(kept);
  return fresh;
}

// The page's pixels at this moment (the line editor may go on blinking: its
// bar is left out of the comparisons, and the copy is an unlocked read).
inline std::vector<std::uint32_t> pixels_of(const Image& page) {
  const UnlockedPageReads unlocked;
  return std::vector<std::uint32_t>(page.pixels32(), page.pixels32() + page_width * page_height);
}

// Pixels that differ between page pixels and a reference within pixel rows
// [top, bottom), leaving out one pixel column (the line editor's cursor bar)
// when given.
inline int differing_pixels(const std::uint32_t* pixels, ImageHandle reference, int top = 0,
                            int bottom = page_height, int skip_column = -1) {
  const Image* other = image_in_slot(-reference);
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < page_width; ++x) {
      if (x == skip_column) continue;
      count += pixels[y * page_width + x] != other->pixels32()[y * page_width + x];
    }
  }
  return count;
}

inline int differing_pixels(const Image& page, ImageHandle reference, int top = 0, int bottom = page_height,
                            int skip_column = -1) {
  return differing_pixels(page.pixels32(), reference, top, bottom, skip_column);
}

}  // namespace voran::test

#include "console/input/line_input.h"

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

#include "console/input/key_buffer.h"
#include "console/input/number_reader.h"
#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/pixels.h"
#include "console/screen/print.h"
#include "console/screen/screen.h"
#include "platform/sleep.h"

namespace voran {

namespace {

std::atomic<TickClock> tick_clock{nullptr};

std::uint32_t ticks_now() {
  const TickClock clock = tick_clock.load();
  return clock != nullptr ? clock() : SDL_GetTicks();
}

constexpr std::size_t max_text_length = 255;

std::vector<InputVariable> variable_list;

// One call of the editor.
class LineEditor {
 public:
  LineEditor(std::int32_t count, std::int32_t line_end) : count_(count), line_end_(line_end) {}
  void run();

 private:
  enum class Next { check, wait, undo, finish, stopped };

  Next check();
  Next wait();
  Next handle_key(std::uint8_t key);
  Next undo();
  void finish();
  void toggle_bar();

  std::int32_t count_;
  std::int32_t line_end_;
  std::string current_;
  std::string accepted_;
  std::vector<std::string> fields_;
  int pending_tabs_ = 0;
  ImageHandle snapshot_ = -1;
  ImageHandle working_ = -1;
  std::int16_t entry_column_ = 1;
  std::int16_t entry_row_ = 1;
  std::uint8_t entry_pending_line_end_ = 0;
  std::uint8_t entry_cursor_visible_ = 0;
  ImageHandle entry_read_image_ = 0;
  std::int32_t entry_presentation_ = 1;
  bool bar_drawn_ = false;
};

void LineEditor::run() {
  if (error_pending()) return;
  entry_presentation_ = automatic_presentation.load();
  automatic_presentation.store(1);
  entry_read_image_ = read_image_handle();
  set_read_image(write_image_handle());  // the bar reads the page being edited
  snapshot_ = copy_image(0, 0);
  if (snapshot_ == -1) raise_error(error_code::line_editor_snapshot);
  working_ = copy_image(0, 0);
  if (working_ == -1) raise_error(error_code::line_editor_working);
  Image* page = write_image();
  entry_column_ = page->cursor_column;
  entry_row_ = page->cursor_row;
  entry_pending_line_end_ = page->pending_line_end;
  entry_cursor_visible_ = page->cursor_visible;
  page->cursor_visible = 1;
  for (std::int32_t i = 0; i < count_; ++i) clear_variable(variable_list[static_cast<std::size_t>(i)]);

  Next next = Next::check;
  for (;;) {
    switch (next) {
      case Next::check: next = check(); break;
      case Next::wait: next = wait(); break;
      case Next::undo: next = undo(); break;
      case Next::finish: finish(); return;
      case Next::stopped: return;
    }
  }
}

LineEditor::Next LineEditor::check() {
  if (!read_typed_text(current_, variable_list.data(), static_cast<std::size_t>(count_), fields_)) return Next::undo;
  accepted_ = current_;
  return Next::wait;
}

// Waits for a one-byte key, blinking the cursor bar, then handles it.
LineEditor::Next LineEditor::wait() {
  bar_drawn_ = false;
  std::string key;
  for (;;) {
    const Image* page = write_image();
    if (page->is_text == 0) {
      bool show = true;
      if ((page->font > 31 || page->mode == 32 || page->mode == 256) && (ticks_now() & 512) != 0) show = false;
      if (show != bar_drawn_) toggle_bar();
    }
    if (pending_tabs_ > 0) {
      --pending_tabs_;
      key.assign(1, ' ');
    } else {
      platform::sleep_ms(10);
      key = poll_key();
    }
    if (stop_flag.load() != 0) return Next::stopped;
    if (key.size() == 1) break;
  }
  if (bar_drawn_) toggle_bar();
  return handle_key(static_cast<std::uint8_t>(key[0]));
}

LineEditor::Next LineEditor::handle_key(std::uint8_t key) {
  switch (key) {
    case 7:
      print_text(std::string(1, static_cast<char>(key)), 0);  // the bell
      return Next::check;
    case 10: case 11: case 12: case 28: case 29: case 30: case 31:
      return Next::check;
    case 9:
      pending_tabs_ = 8 - static_cast<int>(accepted_.size() & 7);
      return Next::check;
    case 13:
      return Next::finish;
    case 8:
      return Next::undo;
    default:
      if (accepted_.size() < max_text_length) {
        accepted_ += static_cast<char>(key);
        print_text(std::string(1, static_cast<char>(key)), 0);
        current_ = accepted_;
      }
      return Next::check;
  }
}

// Drops the last byte and redraws the typed text over the snapshot of the page.
LineEditor::Next LineEditor::undo() {
  if (current_.empty()) return Next::wait;
  current_.pop_back();
  ImageHandle kept = write_image_handle();
  copy_image_pixels(snapshot_, working_);
  set_write_image(working_);
  Image* work = write_image();
  work->cursor_column = entry_column_;
  work->cursor_row = entry_row_;
  work->pending_line_end = entry_pending_line_end_;
  for (char byte : current_) print_text(std::string(1, byte), 0);
  set_write_image(kept);
  copy_image_pixels(working_, kept);
  Image* page = write_image();
  page->cursor_column = work->cursor_column;
  page->cursor_row = work->cursor_row;
  // A redraw that ends on the last column holds the cursor there; the page
  // must hold it too, or the next key would overwrite the last character.
  page->pending_line_end = work->pending_line_end;
  return Next::check;
}

void LineEditor::finish() {
  fields_.clear();
  if (line_end_ == 1) print_text(std::string(), 1);
  write_image()->cursor_visible = entry_cursor_visible_;
  free_image(snapshot_, 1);
  free_image(working_, 1);
  if (entry_presentation_ == 0) {
    // One presentation of the finished line, then off again; a process that
    // is ending presents no more, so the stop flag ends the wait too.
    automatic_presentation.store(-1);
    while (automatic_presentation.load() != 0 && stop_flag.load() == 0) platform::sleep_ms(1);
  }
  set_read_image(entry_read_image_);
}

// XORs a bar at the cursor cell with the foreground: 1 pixel wide for loaded
// fonts and 32-bit or 256-colour pages, else a full cell; toggling twice
// restores the page.
void LineEditor::toggle_bar() {
  Image* page = write_image();
  const FontEntry& font = font_table[page->font];
  std::int32_t height = font.cell_height;
  std::int32_t cell_width = font.cell_width != 0 ? font.cell_width : 1;
  std::int32_t width = (page->font > 31 || page->mode == 32 || page->mode == 256) ? 1 : cell_width;
  std::int32_t x0 = cell_width * (page->cursor_column - 1);
  std::int32_t y0 = height * (page->cursor_row - 1);
  std::uint8_t blend_off = page->blend_off;
  page->blend_off = 1;
  for (std::int32_t y = y0; y < y0 + height; ++y) {
    if (y < 0 || y >= page->height) continue;
    for (std::int32_t x = x0; x < x0 + width; ++x) {
      if (x < 0 || x >= page->width) continue;
      plot_pixel(x, y, read_pixel(x, y) ^ page->foreground);
    }
  }
  page->blend_off = blend_off;
  bar_drawn_ = !bar_drawn_;
}

}  // namespace

void set_input_variable(std::int32_t index, void* storage, std::uint32_t type) {
  if (index < 1) return;
  if (variable_list.size() < static_cast<std::size_t>(index)) variable_list.resize(static_cast<std::size_t>(index));
  variable_list[static_cast<std::size_t>(index - 1)] = InputVariable{storage, type};
}

void read_line_input(std::int32_t count, std::int32_t line_end) {
  // A list shorter than the count has no storage to read into.
  if (count < 1 || static_cast<std::size_t>(count) > variable_list.size()) return;
  LineEditor editor(count, line_end);
  editor.run();
}

void set_line_input_clock(TickClock clock) { tick_clock.store(clock); }

}  // namespace voran

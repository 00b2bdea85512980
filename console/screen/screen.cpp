#include "console/screen/screen.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/present_pause.h"
#include "console/screen/text_cursor.h"

namespace voran {

namespace {

// The current screen.
std::vector<std::int32_t> page_table{0};
bool page0_user_image = false;
std::int32_t active_page = 0;

std::int32_t write_slot = 0;
std::int32_t read_slot = 0;
std::int32_t display_slot = 0;
Image* write_ref = nullptr;
Image* read_ref = nullptr;
std::atomic<Image*> display_ref{nullptr};

alignas(4096) std::uint8_t cell_block[text_cell_block_size];

void make_current(std::int32_t slot) {
  write_slot = read_slot = display_slot = slot;
  repoint_current_images();
}

// Frees every page of the current screen; a user image that was page 0 lives on.
void release_screen() {
  for (std::size_t page = 1; page < page_table.size(); ++page)
    if (page_table[page] != 0) destroy_image(page_table[page]);
  if (page_table[0] != 0) {
    if (page0_user_image)
      image_at(page_table[0]).flags &= ~display_page;
    else
      destroy_image(page_table[0]);
  }
  page_table.assign(1, 0);
  page0_user_image = false;
  write_slot = read_slot = display_slot = 0;
  repoint_current_images();
}

// Eight text pages; as many as fit share the cell block, the rest own their cells.
void build_text_pages(std::int32_t columns, std::int32_t rows, std::int32_t font) {
  const std::int32_t page_bytes = std::max<std::int32_t>(2048, (columns * rows * 2 + 2047) / 2048 * 2048);
  const std::int32_t pages_in_block = std::min(8, text_cell_block_size / page_bytes);
  page_table.assign(8, 0);
  for (std::int32_t page = 0; page < 8; ++page) {
    const bool in_block = page < pages_in_block;
    const std::int32_t slot = create_image(columns, rows, 0, !in_block);
    if (slot == 0) continue;
    Image& image = image_at(slot);
    if (in_block) image.pixels = cell_block + static_cast<std::size_t>(page) * page_bytes;
    image.flags |= display_page;
    set_image_font(image, font);
    page_table[page] = slot;
  }
  std::fill_n(reinterpret_cast<std::uint16_t*>(cell_block), text_cell_block_size / 2, blank_cell);
  if (page_table[0] == 0) raise_error(error_code::out_of_memory);
}

// A new screen page of a palette mode's standard size.
void build_mode_page(const ModeRow& row) {
  const std::int32_t slot = create_image(row.screen_width, row.screen_height, row.mode);
  if (slot == 0) {
    raise_error(error_code::out_of_memory);
    return;
  }
  image_at(slot).flags |= display_page;
  page_table[0] = slot;
}

enum class ScreenKind { user_image, text, mode_page };

// Replaces the current screen under the presentation pause; page 0 of the new
// screen becomes the display, write and read image.
void change_screen(ScreenKind kind, std::int32_t user, const ModeRow* row, std::int32_t columns, std::int32_t rows,
                   std::int32_t font) {
  const bool paused = begin_screen_change();
  previous_frame_mark.store(0);
  release_screen();
  switch (kind) {
    case ScreenKind::user_image:
      image_at(user).flags |= display_page;
      page_table[0] = user;
      page0_user_image = true;
      break;
    case ScreenKind::text:
      build_text_pages(columns, rows, font);
      break;
    case ScreenKind::mode_page:
      build_mode_page(*row);
      break;
  }
  make_current(page_table[0]);
  if (write_ref != nullptr) {
    write_ref->turn_angle = 0;
    write_ref->draw_scale = 1.0;
  }
  active_page = 0;
  end_screen_change(paused);
}

}  // namespace

void repoint_current_images() {
  write_ref = write_slot != 0 ? &image_at(write_slot) : nullptr;
  read_ref = read_slot != 0 ? &image_at(read_slot) : nullptr;
  display_ref.store(display_slot != 0 ? &image_at(display_slot) : nullptr);
}

void reset_screen() {
  page_table.assign(1, 0);
  page0_user_image = false;
  active_page = 0;
  write_slot = read_slot = display_slot = 0;
  write_ref = read_ref = nullptr;
  display_ref.store(nullptr);
}

void release_current_image(std::int32_t slot) {
  if (slot == write_slot) write_slot = display_slot;
  if (slot == read_slot) read_slot = display_slot;
  repoint_current_images();
}

// Slot named by a handle for operations that take pages and user images:
// pages are made on demand; an invalid user handle raises the given code.
std::int32_t slot_of(ImageHandle handle, std::int64_t invalid_code) {
  if (handle >= 0) return resolve_page(handle);
  const std::int32_t slot = user_slot(handle);
  if (slot == 0) raise_error(invalid_code);
  return slot;
}

Image* write_image() { return write_ref; }
Image* read_image() { return read_ref; }
Image* display_image() { return display_ref.load(); }

std::uint8_t* text_cell_block() { return cell_block; }

std::int32_t page_count() { return static_cast<std::int32_t>(page_table.size()); }

std::int32_t page_slot(std::int32_t page) {
  if (page < 0 || page >= page_count()) return 0;
  return page_table[page];
}

bool screen_is_user_image() { return page0_user_image; }

std::int32_t resolve_page(std::int32_t page) {
  if (page < 0) return 0;
  if (static_cast<std::size_t>(page) >= page_table.size()) {
    try {
      page_table.resize(static_cast<std::size_t>(page) + 1, 0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  if (page_table[page] != 0) return page_table[page];
  const std::int32_t first = page_table[0];
  if (first == 0) return 0;  // no screen yet

  const std::int32_t width = image_at(first).width;
  const std::int32_t height = image_at(first).height;
  const std::int32_t mode = image_at(first).mode;
  const std::int32_t slot = create_image(width, height, mode);
  if (slot == 0) return 0;
  Image& image = image_at(slot);
  const Image& page0 = image_at(first);
  if (mode != 32) {
    // Every page of a screen shows through page 0's palette.
    std::free(image.palette);
    image.palette = page0.palette;
    image.flags &= ~owns_palette;
  }
  image.flags |= display_page;
  set_image_font(image, page0.font);
  page_table[page] = slot;
  return slot;
}

void set_write_image(ImageHandle handle) {
  if (error_pending()) return;
  const std::int32_t slot = slot_of(handle, error_code::invalid_handle);
  if (slot == 0) return;
  write_slot = slot;
  repoint_current_images();
}

void set_read_image(ImageHandle handle) {
  if (error_pending()) return;
  const std::int32_t slot = slot_of(handle, error_code::invalid_handle);
  if (slot == 0) return;
  read_slot = slot;
  repoint_current_images();
}

ImageHandle write_image_handle() { return -write_slot; }
ImageHandle read_image_handle() { return -read_slot; }
ImageHandle display_image_handle() { return -display_slot; }

void select_screen(std::int32_t mode_or_handle, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t given) {
  if (error_pending()) return;
  if (!(mode_or_handle == 0 && given == 1)) set_grow_on_demand(false);
  // Choosing active and visual pages of a multi-page screen alone is not
  // supported: without a mode or handle there is nothing to select.
  if ((given & 1) == 0) return;

  if (mode_or_handle < 0) {
    const std::int32_t slot = user_slot(mode_or_handle);
    if (slot == 0) {
      raise_error(error_code::invalid_handle);
      return;
    }
    if (page_table[0] == slot) return;
    // Another page of the current screen would be freed by the change itself.
    if ((image_at(slot).flags & display_page) != 0) {
      raise_error(error_code::illegal_function_call);
      return;
    }
    change_screen(ScreenKind::user_image, slot, nullptr, 0, 0, 0);
    return;
  }

  const ModeRow* row = mode_row(mode_or_handle);
  if (row == nullptr || row->screen_width == 0) {
    raise_error(error_code::illegal_function_call);
    return;
  }
  if (page_table[0] != 0 && image_at(page_table[0]).mode == mode_or_handle) return;
  if (mode_or_handle == 0)
    change_screen(ScreenKind::text, 0, nullptr, row->screen_width, row->screen_height, row->font);
  else
    change_screen(ScreenKind::mode_page, 0, row, 0, 0, 0);
}

void make_text_screen(std::int32_t columns, std::int32_t rows, std::int32_t font) {
  change_screen(ScreenKind::text, 0, nullptr, columns, rows, font);
}

}  // namespace voran

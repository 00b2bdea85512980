#include "console/screen/image.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/palettes.h"
#include "console/screen/pixels.h"
#include "console/screen/present_pause.h"
#include "console/screen/text_cursor.h"

namespace voran {

namespace {

constexpr std::int32_t table_step = 4096;
constexpr std::int32_t reserved_slots = 2;  // slots 0 and 1 never hold an image
constexpr std::uint16_t blank_cell = 0x0720;  // a space on attribute 7

// Error codes of this module.
constexpr std::int64_t illegal_function_call = 5;
constexpr std::int64_t out_of_memory = 7;
constexpr std::int64_t invalid_handle = 258;
constexpr std::int64_t image_table_full = 502;
constexpr std::int64_t free_list_full = 503;

// Defaults of the modes.
struct ModeRow {
  std::int32_t mode;
  std::uint8_t bits;
  std::uint8_t bytes;
  std::int32_t font;
  std::uint32_t foreground;
  std::uint32_t background;
  std::int32_t screen_width;  // size when selected by number; 0: not selectable
  std::int32_t screen_height;
};

constexpr ModeRow mode_rows[] = {
    // mode bits bytes font foreground   background   screen size
    {0,    16, 2, 16, 7,           0,           80,  25},
    {1,    2,  1, 8,  3,           0,           320, 200},
    {2,    1,  1, 8,  1,           0,           640, 200},
    {7,    4,  1, 8,  15,          0,           320, 200},
    {8,    4,  1, 8,  15,          0,           640, 200},
    {9,    4,  1, 14, 15,          0,           640, 350},
    {10,   2,  1, 14, 3,           0,           640, 350},
    {11,   1,  1, 16, 1,           0,           640, 480},
    {12,   4,  1, 16, 15,          0,           640, 480},
    {13,   8,  1, 8,  15,          0,           320, 200},
    {32,   32, 4, 16, 0xFFFFFFFFu, 0xFF000000u, 0,   0},
    {256,  8,  1, 16, 15,          0,           0,   0},
};

const ModeRow* mode_row(std::int32_t mode) {
  for (const ModeRow& row : mode_rows)
    if (row.mode == mode) return &row;
  return nullptr;
}

// The image table. Old tables are kept when the table grows: the presenting
// step on the main thread may still be reading a record of the old one.
Image* table = nullptr;
std::int32_t capacity = 0;
std::int32_t count = reserved_slots;
std::vector<Image*> retired_tables;

// Released slots, most recently released on top.
std::int32_t* free_slots = nullptr;
std::int32_t free_capacity = 0;
std::int32_t free_count = 0;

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

void repoint_current_images() {
  write_ref = write_slot != 0 ? &table[write_slot] : nullptr;
  read_ref = read_slot != 0 ? &table[read_slot] : nullptr;
  display_ref.store(display_slot != 0 ? &table[display_slot] : nullptr);
}

// Grows the table by one step; false (after the fatal error) when memory runs out.
bool grow_table() {
  const std::int32_t new_capacity = capacity + table_step;
  Image* grown = new (std::nothrow) Image[static_cast<std::size_t>(new_capacity)];
  if (grown == nullptr) {
    raise_error(image_table_full);
    return false;
  }
  if (table != nullptr) {
    std::copy(table, table + capacity, grown);
    retired_tables.push_back(table);
  }
  table = grown;
  capacity = new_capacity;
  repoint_current_images();
  return true;
}

// A slot for a new record, marked in use; 0 when none can be had.
std::int32_t take_slot() {
  std::int32_t slot;
  if (free_count > 0) {
    slot = free_slots[--free_count];
  } else {
    while (count >= capacity)
      if (!grow_table()) return 0;
    slot = count++;
  }
  table[slot] = Image{};
  table[slot].in_use = 1;
  return slot;
}

void release_slot(std::int32_t slot) {
  if (slot < 0 || slot >= capacity || table[slot].in_use == 0) return;
  if (free_count == free_capacity) {
    const std::int32_t new_capacity = free_capacity + table_step;
    auto* grown = new (std::nothrow) std::int32_t[static_cast<std::size_t>(new_capacity)];
    if (grown == nullptr) {
      raise_error(free_list_full);
      return;
    }
    if (free_slots != nullptr) {
      std::copy(free_slots, free_slots + free_count, grown);
      delete[] free_slots;
    }
    free_slots = grown;
    free_capacity = new_capacity;
  }
  // No image here ever takes a memory-view lock, so there is none to release.
  table[slot] = Image{};
  free_slots[free_count++] = slot;
}

// Frees what the image owns and releases its slot.
void destroy_image(std::int32_t slot) {
  Image& image = table[slot];
  if ((image.flags & owns_pixels) != 0) std::free(image.pixels);
  if ((image.flags & owns_palette) != 0) std::free(image.palette);
  image.pixels = nullptr;
  image.palette = nullptr;
  release_slot(slot);
}

std::int32_t cell_height_of(std::int32_t font) {
  if (font < 0 || font >= font_table_size) return 0;
  return font_table[font].cell_height;
}

// Slot of a negative handle that names a live image, else 0.
std::int32_t user_slot(ImageHandle handle) {
  const std::int64_t slot = -static_cast<std::int64_t>(handle);
  if (handle >= 0 || slot >= count || slot >= capacity || table[slot].in_use == 0) return 0;
  return static_cast<std::int32_t>(slot);
}

// Creates an image and returns its slot, or 0 when it cannot be made. Without
// pixel storage the caller supplies the pixels (the text screen's cell block).
std::int32_t create_image(std::int32_t width, std::int32_t height, std::int32_t mode, bool own_storage = true) {
  const ModeRow* row = mode_row(mode);
  if (row == nullptr || width < 1 || height < 1) return 0;
  const std::int32_t slot = take_slot();
  if (slot == 0) return 0;

  Image& image = table[slot];
  image.is_text = mode == 0 ? 1 : 0;
  image.width = static_cast<std::uint16_t>(width);
  image.height = static_cast<std::uint16_t>(height);
  image.bytes_per_pixel = row->bytes;
  image.bits_per_pixel = row->bits;
  image.colour_mask = row->bits >= 32 ? 0xFFFFFFFFu : (1u << row->bits) - 1u;
  image.mode = static_cast<std::uint16_t>(mode);
  image.foreground = row->foreground;
  image.background = row->background;
  image.draw_colour = row->foreground;
  set_image_font(image, row->font);
  image.cursor_first_line = mode == 0 ? 4 : 0;
  image.cursor_last_line = mode == 0 ? 4 : 0;
  image.transparent_colour = mode == 32 ? 0 : -1;
  image.print_mode = 3;
  if (mode != 0) {
    image.view_x1 = 0;
    image.view_y1 = 0;
    image.view_x2 = width - 1;
    image.view_y2 = height - 1;
    image.graphics_x = static_cast<float>(width / 2);
    image.graphics_y = static_cast<float>(height / 2);
    image.window_scale_x = 1;
    image.window_scale_y = 1;
    image.window_x2 = static_cast<float>(width - 1);
    image.window_y2 = static_cast<float>(height - 1);
  }
  image.turn_angle = 0;
  image.draw_scale = 1.0;

  if (mode != 32) {
    auto* palette = static_cast<std::uint32_t*>(std::malloc(256 * sizeof(std::uint32_t)));
    if (palette == nullptr) {
      release_slot(slot);
      return 0;
    }
    const Palette& defaults = default_palette(mode);
    std::copy(defaults.begin(), defaults.end(), palette);
    image.palette = palette;
    image.flags |= owns_palette;
  }

  if (!own_storage) return slot;
  const std::size_t pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::uint8_t* pixels = nullptr;
  if (mode == 32) {
    if (ensure_blend_tables()) pixels = static_cast<std::uint8_t*>(std::calloc(pixel_count, 4));
  } else if (mode == 0) {
    pixels = static_cast<std::uint8_t*>(std::malloc(pixel_count * 2));
    if (pixels != nullptr) std::fill_n(reinterpret_cast<std::uint16_t*>(pixels), pixel_count, blank_cell);
  } else {
    pixels = static_cast<std::uint8_t*>(std::calloc(pixel_count, 1));
  }
  if (pixels == nullptr) {
    destroy_image(slot);
    return 0;
  }
  table[slot].pixels = pixels;
  table[slot].flags |= owns_pixels;
  return slot;
}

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
      table[page_table[0]].flags &= ~display_page;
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
    Image& image = table[slot];
    if (in_block) image.pixels = cell_block + static_cast<std::size_t>(page) * page_bytes;
    image.flags |= display_page;
    set_image_font(image, font);
    page_table[page] = slot;
  }
  std::fill_n(reinterpret_cast<std::uint16_t*>(cell_block), text_cell_block_size / 2, blank_cell);
  if (page_table[0] == 0) raise_error(out_of_memory);
}

// A new screen page of a palette mode's standard size.
void build_mode_page(const ModeRow& row) {
  const std::int32_t slot = create_image(row.screen_width, row.screen_height, row.mode);
  if (slot == 0) {
    raise_error(out_of_memory);
    return;
  }
  table[slot].flags |= display_page;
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
      table[user].flags |= display_page;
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

// Slot named by a handle for operations that take pages and user images:
// pages are made on demand; an invalid user handle raises the given code.
std::int32_t slot_of(ImageHandle handle, std::int64_t invalid_code) {
  if (handle >= 0) return resolve_page(handle);
  const std::int32_t slot = user_slot(handle);
  if (slot == 0) raise_error(invalid_code);
  return slot;
}

}  // namespace

void reset_image_table() {
  if (table != nullptr) {
    for (std::int32_t slot = 0; slot < std::min(count, capacity); ++slot) {
      Image& image = table[slot];
      if (image.in_use == 0) continue;
      // Pages of a text screen in the cell block own nothing.
      if ((image.flags & owns_pixels) != 0) std::free(image.pixels);
      if ((image.flags & owns_palette) != 0) std::free(image.palette);
    }
    std::fill(table, table + capacity, Image{});
  }
  count = reserved_slots;
  free_count = 0;
  page_table.assign(1, 0);
  page0_user_image = false;
  active_page = 0;
  write_slot = read_slot = display_slot = 0;
  write_ref = read_ref = nullptr;
  display_ref.store(nullptr);
}

Image* image_in_slot(std::int32_t slot) {
  if (slot < 0 || slot >= count || slot >= capacity) return nullptr;
  return &table[slot];
}

Image* write_image() { return write_ref; }
Image* read_image() { return read_ref; }
Image* display_image() { return display_ref.load(); }

std::int32_t grid_rows(const Image& image) {
  if (image.is_text != 0) return image.height;
  const std::int32_t cell_height = cell_height_of(image.font);
  return cell_height > 0 ? image.height / cell_height : image.height;
}

std::int32_t grid_columns(const Image& image) {
  if (image.is_text != 0) return image.width;
  const std::int32_t cell_width = image.font >= 0 && image.font < font_table_size ? font_table[image.font].cell_width : 0;
  return cell_width > 0 ? image.width / cell_width : image.width;
}

void set_image_font(Image& image, std::int32_t font) {
  image.font = font;
  image.cursor_column = 1;
  image.cursor_row = 1;
  image.top_row = 1;
  image.bottom_row = static_cast<std::int16_t>(std::max(1, grid_rows(image) - 1));
}

std::uint8_t* text_cell_block() { return cell_block; }

std::int32_t page_count() { return static_cast<std::int32_t>(page_table.size()); }

std::int32_t page_slot(std::int32_t page) {
  if (page < 0 || page >= page_count()) return 0;
  return page_table[page];
}

bool screen_is_user_image() { return page0_user_image; }

ImageHandle new_image(std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t mode_given) {
  if (error_pending()) return 0;
  // The record keeps sizes in 16 bits: larger ones cannot be represented.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    raise_error(illegal_function_call);
    return 0;
  }
  const bool given = (mode_given & 1) != 0;
  if (given) {
    if (mode_row(mode) == nullptr) {
      raise_error(illegal_function_call);
      return 0;
    }
  } else {
    if (write_ref == nullptr) {
      raise_error(illegal_function_call);
      return 0;
    }
    mode = write_ref->mode;
  }
  const std::int32_t slot = create_image(width, height, mode);
  if (slot == 0) return -1;
  if (given) return -slot;

  // Without a mode the new image takes over from the write image.
  Image& image = table[slot];
  const Image& source = *write_ref;
  if (source.palette != nullptr && image.palette != nullptr) std::copy_n(source.palette, 256, image.palette);
  set_image_font(image, source.font);
  image.foreground = source.foreground;
  image.background = source.background;
  image.transparent_colour = source.transparent_colour;
  image.blend_off = source.blend_off;
  image.print_mode = source.print_mode;
  return -slot;
}

void free_image(ImageHandle handle, std::int32_t handle_given) {
  if (error_pending()) return;
  std::int32_t slot = write_slot;
  if ((handle_given & 1) != 0) {
    if (handle >= 0) {
      raise_error(illegal_function_call);
      return;
    }
    slot = user_slot(handle);
    if (slot == 0) {
      raise_error(invalid_handle);
      return;
    }
  }
  if (slot == 0) return;
  if ((table[slot].flags & display_page) != 0) {
    raise_error(illegal_function_call);
    return;
  }
  if (slot == write_slot) write_slot = display_slot;
  if (slot == read_slot) read_slot = display_slot;
  repoint_current_images();
  destroy_image(slot);
}

ImageHandle copy_image(ImageHandle handle, std::int32_t handle_given) {
  if (error_pending()) return 0;
  std::int32_t source = write_slot;
  if ((handle_given & 1) != 0) {
    source = slot_of(handle, invalid_handle);
    if (source == 0) return error_pending() ? 0 : -1;
  }
  if (source == 0) return -1;

  const std::int32_t slot = take_slot();
  if (slot == 0) return -1;
  Image& copy = table[slot];
  copy = table[source];
  copy.mem_lock = nullptr;
  copy.mem_lock_id = 0;
  copy.in_use = 1;
  copy.flags &= ~(owns_pixels | owns_palette | display_page);
  copy.pixels = nullptr;
  copy.palette = nullptr;

  const Image& original = table[source];
  const std::size_t bytes =
      static_cast<std::size_t>(original.width) * original.height * original.bytes_per_pixel;
  auto* pixels = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(bytes, 1)));
  if (pixels == nullptr) {
    release_slot(slot);
    return -1;
  }
  std::memcpy(pixels, original.pixels, bytes);
  copy.pixels = pixels;
  copy.flags |= owns_pixels;

  if (original.palette != nullptr) {
    auto* palette = static_cast<std::uint32_t*>(std::malloc(256 * sizeof(std::uint32_t)));
    if (palette == nullptr) {
      std::free(pixels);
      release_slot(slot);
      return -1;
    }
    std::copy_n(original.palette, 256, palette);
    copy.palette = palette;
    copy.flags |= owns_palette;
  }
  return -slot;
}

void copy_image_pixels(ImageHandle source, ImageHandle target) {
  if (error_pending()) return;
  const std::int32_t from = slot_of(source, illegal_function_call);
  if (from == 0) return;
  const std::int32_t to = slot_of(target, illegal_function_call);
  if (to == 0) return;
  if (from == to) return;
  const Image& a = table[from];
  Image& b = table[to];
  const bool same_shape = a.bytes_per_pixel == b.bytes_per_pixel && a.width == b.width && a.height == b.height;
  if (!same_shape || (a.bytes_per_pixel == 1 && b.colour_mask < a.colour_mask)) {
    raise_error(illegal_function_call);
    return;
  }
  std::memcpy(b.pixels, a.pixels, static_cast<std::size_t>(a.width) * a.height * a.bytes_per_pixel);
}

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

  const std::int32_t width = table[first].width;
  const std::int32_t height = table[first].height;
  const std::int32_t mode = table[first].mode;
  const std::int32_t slot = create_image(width, height, mode);
  if (slot == 0) return 0;
  Image& image = table[slot];
  const Image& page0 = table[first];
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
  const std::int32_t slot = slot_of(handle, invalid_handle);
  if (slot == 0) return;
  write_slot = slot;
  repoint_current_images();
}

void set_read_image(ImageHandle handle) {
  if (error_pending()) return;
  const std::int32_t slot = slot_of(handle, invalid_handle);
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
      raise_error(invalid_handle);
      return;
    }
    if (page_table[0] == slot) return;
    // Another page of the current screen would be freed by the change itself.
    if ((table[slot].flags & display_page) != 0) {
      raise_error(illegal_function_call);
      return;
    }
    change_screen(ScreenKind::user_image, slot, nullptr, 0, 0, 0);
    return;
  }

  const ModeRow* row = mode_row(mode_or_handle);
  if (row == nullptr || row->screen_width == 0) {
    raise_error(illegal_function_call);
    return;
  }
  if (page_table[0] != 0 && table[page_table[0]].mode == mode_or_handle) return;
  if (mode_or_handle == 0)
    change_screen(ScreenKind::text, 0, nullptr, row->screen_width, row->screen_height, row->font);
  else
    change_screen(ScreenKind::mode_page, 0, row, 0, 0, 0);
}

void make_text_screen(std::int32_t columns, std::int32_t rows, std::int32_t font) {
  change_screen(ScreenKind::text, 0, nullptr, columns, rows, font);
}

}  // namespace voran

#include "console/screen/image_table.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/screen/palettes.h"
#include "console/screen/pixels.h"
#include "console/screen/screen.h"

namespace voran {

namespace {

constexpr std::int32_t table_step = 4096;
constexpr std::int32_t reserved_slots = 2;  // slots 0 and 1 never hold an image

// The defaults of each mode.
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

// The image table. Old tables are kept when the table grows: the presenting
// step on the main thread may still be reading a record of the old one. They
// are freed at reset and at exit, when no presenting step runs.
Image* table = nullptr;
std::int32_t capacity = 0;
std::int32_t count = reserved_slots;

struct RetiredTables {
  std::vector<Image*> tables;
  void free_all() {
    for (Image* old : tables) delete[] old;
    tables.clear();
  }
  ~RetiredTables() { free_all(); }
};
RetiredTables retired_tables;

// Released slots, most recently released on top.
std::int32_t* free_slots = nullptr;
std::int32_t free_capacity = 0;
std::int32_t free_count = 0;

// Grows the table by one step; false (after the fatal error) when memory runs out.
bool grow_table() {
  const std::int32_t new_capacity = capacity + table_step;
  Image* grown = new (std::nothrow) Image[static_cast<std::size_t>(new_capacity)];
  if (grown == nullptr) {
    raise_error(error_code::image_table_full);
    return false;
  }
  if (table != nullptr) {
    std::copy(table, table + capacity, grown);
    retired_tables.tables.push_back(table);
  }
  table = grown;
  capacity = new_capacity;
  repoint_current_images();
  return true;
}

}  // namespace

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
      raise_error(error_code::image_free_list_full);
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

// Slot of a negative handle that names a live image, else 0.
std::int32_t user_slot(ImageHandle handle) {
  const std::int64_t slot = -static_cast<std::int64_t>(handle);
  if (handle >= 0 || slot >= count || slot >= capacity || table[slot].in_use == 0) return 0;
  return static_cast<std::int32_t>(slot);
}

// Creates an image and returns its slot, or 0 when it cannot be made. Without
// pixel storage the caller supplies the pixels (the text screen's cell block).
std::int32_t create_image(std::int32_t width, std::int32_t height, std::int32_t mode, bool own_storage) {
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
  retired_tables.free_all();
  count = reserved_slots;
  free_count = 0;
  reset_screen();
}

Image* image_in_slot(std::int32_t slot) {
  if (slot < 0 || slot >= count || slot >= capacity) return nullptr;
  return &table[slot];
}

Image& image_at(std::int32_t slot) { return table[slot]; }

const ModeRow* mode_row(std::int32_t mode) {
  for (const ModeRow& row : mode_rows)
    if (row.mode == mode) return &row;
  return nullptr;
}

}  // namespace voran

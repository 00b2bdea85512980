// image_table: the Image records, in a growable table indexed by slot, and
// the defaults of each mode. Slots 0 and 1 never hold an image; a released
// slot is handed out again before the table grows. Old tables are kept when
// the table grows, since the presenting step on the main thread may still be
// reading a record of the old one.
//
// Needs: image (the record), errors (raise_error), palettes (default
// colours), pixels (blend tables), screen (current images follow the table).
#pragma once

#include <cstdint>

#include "console/screen/image.h"

namespace voran {

// A blank text cell: a space on attribute 7.
inline constexpr std::uint16_t blank_cell = 0x0720;

// The defaults of a mode.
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

// The row of a mode, nullptr for a mode that does not exist.
const ModeRow* mode_row(std::int32_t mode);

// Reserves slots 0 and 1 and empties the table, the page table and the free
// list, freeing what the images owned. The process starts in this state.
void reset_image_table();

// The record of a slot, or nullptr for a slot never handed out.
Image* image_in_slot(std::int32_t slot);

// The record of a slot in use (unchecked).
Image& image_at(std::int32_t slot);

// Creates an image with its mode's defaults and returns its slot, or 0 when
// it cannot be made. Without own_storage the caller supplies the pixels (the
// text screen's cell block).
std::int32_t create_image(std::int32_t width, std::int32_t height, std::int32_t mode, bool own_storage = true);

// A slot for a new record, marked in use; 0 (after the fatal error where
// memory runs out) when none can be had.
std::int32_t take_slot();

// Puts a slot back on the free list.
void release_slot(std::int32_t slot);

// Frees what the image owns and releases its slot.
void destroy_image(std::int32_t slot);

// Slot of a negative handle that names a live image, else 0.
std::int32_t user_slot(ImageHandle handle);

}  // namespace voran

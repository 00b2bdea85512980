/*
 * Implements the console's make, free and copy operations on top of the image table, plus
 * text-grid sizes derived from the current font's cells. Each operation returns at once when an
 * error is already pending, and user images go back to callers as the negated slot. Without a
 * mode, new_image inherits the write image's mode, palette, font, colours and print settings.
 * Without a handle, free_image and copy_image take their slot from the write image's handle
 * negated.
 */
#include "console/screen/image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/image_table.h"
#include "console/screen/screen.h"

namespace voran {

namespace {

std::int32_t cell_height_of(std::int32_t font) {
  // Handles outside the table give 0, which grid_rows treats as no cell height.
  if (font < 0 || font >= font_table_size) return 0;
  return font_table[font].cell_height;
}

}  // namespace

std::int32_t grid_rows(const Image& image) {
  // A text image already counts cells: width is columns and height is rows.
  if (image.is_text != 0) return image.height;
  const std::int32_t cell_height = cell_height_of(image.font);
  // Height 480 with a 16-pixel cell gives 30 rows; a zero cell height leaves the pixel height.
  return cell_height > 0 ? image.height / cell_height : image.height;
}

std::int32_t grid_columns(const Image& image) {
  if (image.is_text != 0) return image.width;
  const std::int32_t cell_width = image.font >= 0 && image.font < font_table_size ? font_table[image.font].cell_width : 0;
  // A proportional font has cell width 0, so columns equal the pixel width, matching a cursor
  // column that counts pixels.
  return cell_width > 0 ? image.width / cell_width : image.width;
}

void set_image_font(Image& image, std::int32_t font) {
  image.font = font;
  image.cursor_column = 1;
  image.cursor_row = 1;
  image.top_row = 1;
  // 30 rows give a view of rows 1 to 29; a one-row grid still gets bottom row 1.
  image.bottom_row = static_cast<std::int16_t>(std::max(1, grid_rows(image) - 1));
}

ImageHandle new_image(std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t mode_given) {
  if (error_pending()) return 0;
  // The record keeps sizes in 16 bits: larger ones cannot be represented.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    raise_error(error_code::illegal_function_call);
    return 0;
  }
  // Bit 0 of mode_given tells whether a mode was passed.
  const bool given = (mode_given & 1) != 0;
  if (given) {
    if (mode_row(mode) == nullptr) {
      raise_error(error_code::illegal_function_call);
      return 0;
    }
  } else {
    if (write_image() == nullptr) {
      raise_error(error_code::illegal_function_call);
      return 0;
    }
    mode = write_image()->mode;
  }
  const std::int32_t slot = create_image(width, height, mode);
  // When the record cannot be made, the caller gets -1 rather than a raised error.
  if (slot == 0) return -1;
  if (given) return -slot;

  // Without a mode the new image takes over from the write image.
  Image& image = image_at(slot);
  const Image& source = *write_image();
  // The palette is copied only when both images have one; mode 32 images have none.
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
  std::int32_t slot = -write_image_handle();
  if ((handle_given & 1) != 0) {
    if (handle >= 0) {
      raise_error(error_code::illegal_function_call);
      return;
    }
    slot = user_slot(handle);
    if (slot == 0) {
      raise_error(error_code::invalid_handle);
      return;
    }
  }
  if (slot == 0) return;
  // Display pages belong to the screen and are refused here.
  if ((image_at(slot).flags & display_page) != 0) {
    raise_error(error_code::illegal_function_call);
    return;
  }
  release_current_image(slot);
  destroy_image(slot);
}

ImageHandle copy_image(ImageHandle handle, std::int32_t handle_given) {
  if (error_pending()) return 0;
  std::int32_t source = -write_image_handle();
  if ((handle_given & 1) != 0) {
    source = slot_of(handle, error_code::invalid_handle);
    // A failed lookup returns 0 when it raised an error, else -1.
    if (source == 0) return error_pending() ? 0 : -1;
  }
  if (source == 0) return -1;

  const std::int32_t slot = take_slot();
  if (slot == 0) return -1;
  Image& copy = image_at(slot);
  copy = image_at(source);
  // The record copy still holds the original's pointers, so ownership flags and pointers are
  // cleared before new storage is attached; otherwise freeing either image would free the other's
  // memory.
  copy.mem_lock = nullptr;
  copy.mem_lock_id = 0;
  copy.in_use = 1;
  copy.flags &= ~(owns_pixels | owns_palette | display_page);
  copy.pixels = nullptr;
  copy.palette = nullptr;

  const Image& original = image_at(source);
  const std::size_t bytes =
      static_cast<std::size_t>(original.width) * original.height * original.bytes_per_pixel;
  // At least one byte is asked for, so a null result always means failure.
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
      // release_slot only clears the record, so the pixel block must be freed here.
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
  const std::int32_t from = slot_of(source, error_code::illegal_function_call);
  if (from == 0) return;
  const std::int32_t to = slot_of(target, error_code::illegal_function_call);
  if (to == 0) return;
  if (from == to) return;
  const Image& a = image_at(from);
  Image& b = image_at(to);
  const bool same_shape = a.bytes_per_pixel == b.bytes_per_pixel && a.width == b.width && a.height == b.height;
  // Palette images also need a target mask at least the source's: 8-bit into 4-bit (15 below 255)
  // is refused.
  if (!same_shape || (a.bytes_per_pixel == 1 && b.colour_mask < a.colour_mask)) {
    raise_error(error_code::illegal_function_call);
    return;
  }
  std::memcpy(b.pixels, a.pixels, static_cast<std::size_t>(a.width) * a.height * a.bytes_per_pixel);
}

}  // namespace voran

#include "console/screen/text_cursor.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/pixels.h"
#include "console/screen/screen.h"

namespace voran {

namespace {

// The grown text screen and how much of the old one it keeps (its 25 rows).
constexpr std::int32_t grown_columns = 80;
constexpr std::int32_t grown_rows = 50;
constexpr std::int32_t grown_font = 8;
constexpr std::size_t kept_cell_bytes = 4000;

bool grow_mark = false;

bool in_range(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

// Switches the start-up text screen to 80 x 50, keeping its first 25 rows and
// the write image's colours.
void grow_text_screen() {
  std::array<std::uint8_t, kept_cell_bytes> kept;
  std::memcpy(kept.data(), text_cell_block(), kept_cell_bytes);
  const Image* before = write_image();
  const std::uint32_t foreground = before->foreground;
  const std::uint32_t background = before->background;
  make_text_screen(grown_columns, grown_rows, grown_font);
  std::memcpy(text_cell_block(), kept.data(), kept_cell_bytes);
  if (Image* after = write_image()) {
    after->foreground = foreground;
    after->background = background;
  }
}

std::int32_t cell_height(const Image& image) {
  if (image.font < 0 || image.font >= font_table_size) return 1;
  return std::max(1, font_table[image.font].cell_height);
}

// Fills cell rows first..last (1-based) of a text image with blank cells.
void clear_cell_rows(Image& image, std::int32_t first, std::int32_t last, std::uint16_t cell) {
  first = std::max(first, 1);
  last = std::min<std::int32_t>(last, image.height);
  if (last < first) return;
  std::fill(image.cells() + static_cast<std::size_t>(first - 1) * image.width,
            image.cells() + static_cast<std::size_t>(last) * image.width, cell);
}

// Stores the colour unchanged into a rectangle of a graphics image.
void store_rect(Image& image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::uint32_t colour) {
  const std::uint8_t blend_off = image.blend_off;
  image.blend_off = 1;
  fill_rect(x1, y1, x2, y2, colour);
  image.blend_off = blend_off;
}

}  // namespace

void set_grow_on_demand(bool on) { grow_mark = on; }
bool grow_on_demand() { return grow_mark; }

void set_text_cursor(std::int32_t row, std::int32_t column, std::int32_t visible, std::int32_t first_line,
                     std::int32_t last_line, std::int32_t given) {
  if (error_pending()) return;
  Image* image = write_image();
  if (image == nullptr) return;
  std::int32_t rows = grid_rows(*image);
  std::int32_t columns = grid_columns(*image);
  const bool row_given = (given & 1) != 0;
  const bool column_given = (given & 2) != 0;
  const bool visible_given = (given & 4) != 0;
  const bool first_given = (given & 8) != 0;
  const bool last_given = (given & 16) != 0;

  if (row_given) {
    if (row < image->top_row) {
      raise_error(error_code::illegal_function_call);
      return;
    }
    if (row != rows && row > image->bottom_row) {
      if (!grow_mark) {
        raise_error(error_code::illegal_function_call);
        return;
      }
      grow_mark = false;
      if (row > grown_rows || (column_given && !in_range(column, 1, columns))) {
        raise_error(error_code::illegal_function_call);
        return;
      }
      grow_text_screen();
      image = write_image();
      if (image == nullptr) return;
      rows = grid_rows(*image);
      columns = grid_columns(*image);
    }
  }

  if ((column_given && !in_range(column, 1, columns)) || (visible_given && !in_range(visible, 0, 1)) ||
      (first_given && !in_range(first_line, 0, 31)) || (last_given && !in_range(last_line, 0, 31))) {
    raise_error(error_code::illegal_function_call);
    return;
  }

  if (row_given) {
    image->cursor_row = static_cast<std::int16_t>(row);
    image->pending_line_end = 0;
  }
  if (column_given) {
    image->cursor_column = static_cast<std::int16_t>(column);
    image->pending_line_end = 0;
  }
  if (!row_given && !column_given && image->pending_line_end != 0) image->pending_line_end = 2;
  if (visible_given) image->cursor_visible = static_cast<std::uint8_t>(visible);
  if (first_given) image->cursor_first_line = static_cast<std::uint8_t>(first_line);
  if (last_given) image->cursor_last_line = static_cast<std::uint8_t>(last_line);

  // The cursor's look belongs to the screen: every display page shares it.
  if ((image->flags & display_page) == 0 || !(visible_given || first_given || last_given)) return;
  for (std::int32_t page = 0; page < page_count(); ++page) {
    Image* other = image_in_slot(page_slot(page));
    if (other == nullptr || other == image || other->in_use == 0) continue;
    if (visible_given) other->cursor_visible = image->cursor_visible;
    if (first_given || last_given) {
      other->cursor_first_line = image->cursor_first_line;
      other->cursor_last_line = image->cursor_last_line;
    }
  }
}

void clear_screen(std::int32_t method, std::uint32_t colour, std::int32_t given) {
  if (error_pending()) return;
  Image* image = write_image();
  if (image == nullptr) return;
  const bool colour_given = (given & 2) != 0;
  const bool method_given = (given & 1) != 0;
  const std::uint32_t fill = colour_given ? colour : image->background;
  if (colour_given && image->bytes_per_pixel != 4 && colour > image->colour_mask) {
    raise_error(error_code::illegal_function_call);
    return;
  }
  if (method_given && !in_range(method, 0, 2)) {
    raise_error(error_code::illegal_function_call);
    return;
  }

  image->cursor_row = image->top_row;
  image->cursor_column = 1;
  image->turn_angle = 0;
  image->draw_scale = 1.0;

  if (image->is_text != 0) {
    const std::uint32_t foreground = image->foreground;
    const std::uint32_t attribute = (((fill & 7) * 2 + (foreground & 16)) * 8 + (foreground & 15)) & 255;
    const auto cell = static_cast<std::uint16_t>(0x20 | (attribute << 8));
    if (!method_given) {
      clear_cell_rows(*image, image->top_row, image->bottom_row, cell);
      clear_cell_rows(*image, image->height, image->height, cell);
    } else if (method == 0) {
      clear_cell_rows(*image, 1, image->height, cell);
    } else if (method == 2) {
      clear_cell_rows(*image, image->top_row, image->bottom_row, cell);
    }
    return;
  }

  const std::int32_t right = image->width - 1;
  const std::int32_t bottom = image->height - 1;
  if (method_given && method == 2) {
    const std::int32_t height = cell_height(*image);
    const std::int32_t y1 = std::max(0, (image->top_row - 1) * height);
    const std::int32_t y2 = std::min(bottom, image->bottom_row * height - 1);
    store_rect(*image, 0, y1, right, y2, fill);
    return;
  }
  const bool viewport = image->view_kind != 0 && !(method_given && method == 0);
  if (viewport)
    store_rect(*image, image->view_x1, image->view_y1, image->view_x2, image->view_y2, fill);
  else
    store_rect(*image, 0, 0, right, bottom, fill);

  if (image->view_kind != 0) {
    image->graphics_x = static_cast<float>((image->view_x1 + image->view_x2 + 1) / 2);
    image->graphics_y = static_cast<float>((image->view_y1 + image->view_y2 + 1) / 2);
  } else {
    image->graphics_x = static_cast<float>(image->width / 2);
    image->graphics_y = static_cast<float>(image->height / 2);
  }
}

}  // namespace voran

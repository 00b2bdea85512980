// image: the drawing page (the Image record), its text grid, and the console's
// operations that make, free and copy images.
//
// Every page is an Image record in the image table (image_table.h). User
// images are named by negative handles (-slot); 0 and above name display pages
// of the current screen (screen.h).
//
// Needs: errors (raise_error), font_table (cell sizes), image_table (slots),
// screen (the write image, pages).
#pragma once

#include <cstdint>

namespace voran {

using ImageHandle = std::int32_t;

inline constexpr std::uint32_t owns_palette = 1;
inline constexpr std::uint32_t display_page = 2;
inline constexpr std::uint32_t owns_pixels = 4;

struct Image {
  void* mem_lock = nullptr;        // memory-view lock; never set in this system
  std::uint64_t mem_lock_id = 0;
  std::uint8_t in_use = 0;
  std::uint8_t is_text = 0;        // pixels are character cells (mode 0)
  std::uint8_t is_console = 0;     // printing goes to the process console; never set here
  std::uint16_t width = 0;         // pixels, or columns of a text image
  std::uint16_t height = 0;        // pixels, or rows of a text image
  std::uint8_t bytes_per_pixel = 0;
  std::uint8_t bits_per_pixel = 0;
  std::uint32_t colour_mask = 0;
  std::uint16_t mode = 0;
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  std::uint32_t draw_colour = 0;
  std::int32_t font = 0;           // FontHandle of the current font
  std::int16_t top_row = 0;        // text view, 1-based rows
  std::int16_t bottom_row = 0;
  std::int16_t cursor_column = 0;  // 1-based; pixel column with a proportional font
  std::int16_t cursor_row = 0;
  std::uint8_t cursor_visible = 0;
  std::uint8_t cursor_first_line = 0;
  std::uint8_t cursor_last_line = 0;
  std::uint8_t* pixels = nullptr;  // 32-bit words, palette bytes or 16-bit cells, row after row
  std::uint32_t flags = 0;         // owns_palette, display_page, owns_pixels
  std::uint32_t* palette = nullptr;  // 256 colours; absent for mode 32
  std::int32_t transparent_colour = 0;
  std::uint8_t blend_off = 0;      // pixel writes replace instead of blending
  std::uint8_t pending_line_end = 0;  // 0 none, 1 held on the last column, 2 the same with the cursor on the next row
  std::uint8_t print_mode = 0;     // 1 glyph only, 2 background only, 3 both

  // Graphics state (viewport, coordinate window, graphics cursor); only its
  // defaults matter here.
  std::int32_t view_x1 = 0, view_y1 = 0, view_x2 = 0, view_y2 = 0;
  std::int32_t view_offset_x = 0, view_offset_y = 0;
  float graphics_x = 0, graphics_y = 0;
  std::int32_t view_kind = 0;      // 0 none, 1 viewport, 2 coordinate window
  float window_scale_x = 0, window_scale_y = 0;
  float window_offset_x = 0, window_offset_y = 0;
  float window_x1 = 0, window_y1 = 0, window_x2 = 0, window_y2 = 0;
  double turn_angle = 0;
  double draw_scale = 0;

  std::uint32_t* pixels32() const { return reinterpret_cast<std::uint32_t*>(pixels); }
  std::uint16_t* cells() const { return reinterpret_cast<std::uint16_t*>(pixels); }
};

// Operations of the console on images (optional arguments come with a given
// mask). The screen's own operations are in screen.h.
ImageHandle new_image(std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t mode_given);
void free_image(ImageHandle handle, std::int32_t handle_given);
ImageHandle copy_image(ImageHandle handle, std::int32_t handle_given);
void copy_image_pixels(ImageHandle source, ImageHandle target);

// Text grid of an image: rows and columns by its font (columns = width for a
// proportional font, whose cursor column counts pixels).
std::int32_t grid_rows(const Image& image);
std::int32_t grid_columns(const Image& image);

// What selecting a font does to an image that is not a text display page:
// the font becomes current, the cursor goes home, the view is rows 1 to
// grid rows - 1 (at least 1).
void set_image_font(Image& image, std::int32_t font);

}  // namespace voran

// image: drawing pages and the active screen.
//
// Every page is an Image record in a growable table indexed by slot. User
// images are named by negative handles (-slot); 0 and above name display pages
// of the current screen. Three images are current: the display image (shown in
// the window), the write image (printing, clearing, drawing) and the read image
// (pixel reads).
//
// Needs: errors (raise_error), font_table (cell sizes), pixels (blend tables),
// palettes (default colours), present_pause (screen changes while the
// presenter runs), text_cursor (the grow-on-demand mark a selection clears).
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

// Reserves slots 0 and 1 and empties the table, the page table and the free
// list, freeing what the images owned. The process starts in this state.
void reset_image_table();

// The record of a slot, or nullptr for a slot never handed out.
Image* image_in_slot(std::int32_t slot);

// Operations of the console (optional arguments come with a given mask).
ImageHandle new_image(std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t mode_given);
void free_image(ImageHandle handle, std::int32_t handle_given);
ImageHandle copy_image(ImageHandle handle, std::int32_t handle_given);
void copy_image_pixels(ImageHandle source, ImageHandle target);
void select_screen(std::int32_t mode_or_handle, std::int32_t ignored1, std::int32_t active_page,
                   std::int32_t visual_page, std::int32_t ignored2, std::int32_t given);
void set_write_image(ImageHandle handle);
void set_read_image(ImageHandle handle);
ImageHandle write_image_handle();
ImageHandle read_image_handle();
ImageHandle display_image_handle();

// Slot of display page p, creating the page when needed.
std::int32_t resolve_page(std::int32_t page);

// The three current images (nullptr before the first screen exists).
Image* write_image();
Image* read_image();
Image* display_image();

// Text grid of an image: rows and columns by its font (columns = width for a
// proportional font, whose cursor column counts pixels).
std::int32_t grid_rows(const Image& image);
std::int32_t grid_columns(const Image& image);

// What selecting a font does to an image that is not a text display page:
// the font becomes current, the cursor goes home, the view is rows 1 to
// grid rows - 1 (at least 1).
void set_image_font(Image& image, std::int32_t font);

// The text screen: its pages' cells live in this 64 KiB block.
inline constexpr std::int32_t text_cell_block_size = 65536;
std::uint8_t* text_cell_block();

// Re-makes the text screen with the given size and font (the text-size
// operation): the old screen is released and page 0 of the new one becomes
// the display, write and read image, all under the presentation pause.
void make_text_screen(std::int32_t columns, std::int32_t rows, std::int32_t font);

// Page table of the current screen (slot per page number, 0 for a page not
// made yet) and whether page 0 is a user image selected as the screen.
std::int32_t page_count();
std::int32_t page_slot(std::int32_t page);
bool screen_is_user_image();

}  // namespace voran

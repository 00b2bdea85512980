// screen: the current screen and the three current images. The screen is a
// table of display pages (page 0 first, further pages made on demand) or a
// user image selected as page 0. The display image is shown in the window,
// the write image takes printing, clearing and drawing, the read image gives
// pixel reads.
//
// Needs: image, image_table (slots), errors (raise_error), present_pause
// (screen changes while the presenter runs), text_cursor (the grow-on-demand
// mark a selection clears), shared_words (the presenter's last frame).
#pragma once

#include <cstdint>

#include "console/screen/image.h"

namespace voran {

// Operations of the console (optional arguments come with a given mask).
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

// For the image table and the image operations. No screen and no current
// image (the table was emptied):
void reset_screen();
// The table moved: the current images point into the new one.
void repoint_current_images();
// The image in slot is about to be freed: a write or read image there falls
// back to the display image.
void release_current_image(std::int32_t slot);
// Slot named by a handle for operations that take pages and user images:
// pages are made on demand; an invalid user handle raises invalid_code.
std::int32_t slot_of(ImageHandle handle, std::int64_t invalid_code);

}  // namespace voran

// window: shows the display image in the program's window, about every 32 ms,
// and the window operations of the script.
//
// present_frame sizes the window (or a full-screen mode) to the display image,
// draws the image into it (a text screen through its glyphs) and updates the
// window; it also serves Alt+Enter and full-screen requests. It runs on the
// main thread; set_title, move_window and hide_mouse_pointer run on the
// program thread.
//
// Needs: image, font_table, present_pause, shared_words, errors, fullscreen,
// the drawing and video files of this folder, platform/window_placement, SDL.
#pragma once

#include <cstdint>
#include <string>

namespace voran {

// Main thread: presents the display image (raises no errors).
void present_frame();

// The window's title (and icon title); it ends at the text's first zero byte.
// Does nothing while an error is pending.
void set_title(const std::string& title);

// placement 1: centre the window's drawing area on the desktop (x and y are
// ignored); 2: put the window's top left corner at (x, y); 0 or 3: error 5.
// Does nothing while an error is pending, in full screen, or without a window.
void move_window(std::int32_t x, std::int32_t y, std::int32_t placement);

// The mouse pointer is no longer shown over the window, and full-screen
// changes leave it hidden.
void hide_mouse_pointer();

// The number of present_frame calls so far (its blink and cursor phases).
std::uint32_t frame_counter();

}  // namespace voran

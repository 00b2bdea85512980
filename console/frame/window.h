// window: the window operations of the script (title, placement, pointer).
// They run on the program thread; their window calls are made on the main
// thread.
//
// Needs: errors, shared_words, image, draw_text_screen, window_centring,
// main_thread_calls, platform/window_placement, platform/sleep, SDL.
#pragma once

#include <cstdint>
#include <string>

namespace voran {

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

}  // namespace voran

// x11_window_placement: the X11 backend of window_placement. Platform-internal;
// the calls after sdl_window expect a valid window whose display is an X
// Display.
//
// Needs: window_placement (the window, rectangles), SDL (window-manager
// information), Xlib.
#pragma once

#include "platform/window_placement.h"

namespace voran::platform::x11 {

// Lets more than one thread use an X connection (before SDL opens its own).
void prepare_threads();

// SDL's window when SDL shows it on an X display; false otherwise.
bool sdl_window(NativeWindow& window);

bool desktop_rect(const NativeWindow& window, Rect& rect);
bool window_rect(const NativeWindow& window, Rect& rect);
bool client_rect(const NativeWindow& window, Rect& rect);
bool move_window_to(const NativeWindow& window, std::int32_t x, std::int32_t y);
bool show_maximised(const NativeWindow& window, bool full_screen);

}  // namespace voran::platform::x11

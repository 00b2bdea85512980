// window_placement_x11: the X11 backend of window_placement. Platform-internal;
// every function expects a valid window whose display is an X Display.
#pragma once

#include "platform/window_placement.h"

namespace voran::platform::x11 {

bool desktop_rect(const NativeWindow& window, Rect& rect);
bool window_rect(const NativeWindow& window, Rect& rect);
bool client_rect(const NativeWindow& window, Rect& rect);
bool move_window_to(const NativeWindow& window, std::int32_t x, std::int32_t y);
bool show_maximised(const NativeWindow& window, bool full_screen);

}  // namespace voran::platform::x11

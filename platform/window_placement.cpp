// Finds SDL's window and hands each call to the X11 backend; without an X
// window every call fails (the headless fallback).
#include "platform/window_placement.h"

#include "platform/x11/x11_window_placement.h"

namespace voran::platform {

void prepare_window_threads() { x11::prepare_threads(); }

bool sdl_native_window(NativeWindow& window) {
  window = NativeWindow{};
  return x11::sdl_window(window);
}

bool desktop_rect(const NativeWindow& window, Rect& rect) {
  return window.valid() && x11::desktop_rect(window, rect);
}

bool window_rect(const NativeWindow& window, Rect& rect) {
  return window.valid() && x11::window_rect(window, rect);
}

bool client_rect(const NativeWindow& window, Rect& rect) {
  return window.valid() && x11::client_rect(window, rect);
}

bool move_window_to(const NativeWindow& window, std::int32_t x, std::int32_t y) {
  return window.valid() && x11::move_window_to(window, x, y);
}

bool show_maximised(const NativeWindow& window, bool full_screen) {
  return window.valid() && x11::show_maximised(window, full_screen);
}

}  // namespace voran::platform

// Finds SDL's window and hands each call to the X11 backend; without an X
// window every call fails (the headless fallback).
#include "platform/window_placement.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/window_placement_x11.h"

namespace voran::platform {

void prepare_window_threads() { XInitThreads(); }

bool sdl_native_window(NativeWindow& window) {
  window = NativeWindow{};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0) return false;
  if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return false;
  window.display = info.info.x11.display;
  window.managed = info.info.x11.wmwindow;
  window.full_screen = info.info.x11.fswindow;
  window.lock = info.info.x11.lock_func;
  window.unlock = info.info.x11.unlock_func;
  return window.valid();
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

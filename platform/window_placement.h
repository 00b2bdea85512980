// window_placement: the desktop's size and the position of the program's
// window, and moving it (the stand-in for the window-placement calls: desktop
// window, window and client rectangles, window position, show maximised).
//
// It works on the window that SDL shows the program in, as SDL's
// window-manager information names it. With an X display the X11 backend does
// the work; where SDL has no window-system window (the dummy video driver) the
// headless fallback reports failure for every call and changes nothing.
//
// Needs: platform/x11/x11_window_placement (the X side).
#pragma once

#include <cstdint>

namespace voran::platform {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;   // one past the last column
  std::int32_t bottom = 0;  // one past the last row
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
};

// The program's window as the window system knows it. Opaque outside the
// platform layer; a default value names no window.
struct NativeWindow {
  void* display = nullptr;          // the window system's connection
  std::uintptr_t managed = 0;       // the window the window manager frames
  std::uintptr_t full_screen = 0;   // the window that shows full-screen content
  void (*lock)() = nullptr;         // serialise use of the connection with SDL
  void (*unlock)() = nullptr;
  bool valid() const { return display != nullptr && managed != 0; }
};

// Must run before the window system is first used (before SDL starts its
// video): lets the program thread and the main thread share SDL's connection.
void prepare_window_threads();

// The window SDL has made (after its first video mode); false when SDL has
// none or it is no X window.
bool sdl_native_window(NativeWindow& window);

// The desktop in screen coordinates.
bool desktop_rect(const NativeWindow& window, Rect& rect);

// The window in screen coordinates, including the frame the window manager
// draws around it (zero wide where no window manager reports one).
bool window_rect(const NativeWindow& window, Rect& rect);

// The drawing area: left and top 0, right and bottom its width and height.
bool client_rect(const NativeWindow& window, Rect& rect);

// Puts the top left corner of the window's frame at (x, y) in screen
// coordinates, keeps its size, and raises it to the top of the window order.
bool move_window_to(const NativeWindow& window, std::int32_t x, std::int32_t y);

// Shows the window again, maximised; in full screen the full-screen window.
bool show_maximised(const NativeWindow& window, bool full_screen);

}  // namespace voran::platform

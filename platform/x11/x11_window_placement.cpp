#include "platform/x11/x11_window_placement.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace voran::platform::x11 {

namespace {

// Holds SDL's lock on its connection for the length of a call.
class ConnectionLock {
 public:
  explicit ConnectionLock(const NativeWindow& window) : window_(window) {
    if (window_.lock) window_.lock();
  }
  ~ConnectionLock() {
    if (window_.unlock) window_.unlock();
  }
  ConnectionLock(const ConnectionLock&) = delete;
  ConnectionLock& operator=(const ConnectionLock&) = delete;

 private:
  const NativeWindow& window_;
};

Display* display_of(const NativeWindow& window) { return static_cast<Display*>(window.display); }
Window managed_of(const NativeWindow& window) { return static_cast<Window>(window.managed); }

// Widths of the frame a window manager draws around the window, as it reports
// them (left, right, top, bottom); all zero when none is reported.
void frame_extents(Display* display, Window window, long extents[4]) {
  extents[0] = extents[1] = extents[2] = extents[3] = 0;
  Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
  if (property == None) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining,
                         &data) != Success) {
    return;
  }
  if (type == XA_CARDINAL && format == 32 && count == 4 && data != nullptr) {
    // Format 32 properties arrive as longs whatever their size on the wire.
    const long* values = reinterpret_cast<const long*>(data);
    for (int i = 0; i < 4; ++i) extents[i] = values[i];
  }
  if (data != nullptr) XFree(data);
}

}  // namespace

void prepare_threads() { XInitThreads(); }

bool sdl_window(NativeWindow& window) {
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
  ConnectionLock lock(window);
  Display* display = display_of(window);
  XWindowAttributes root{};
  if (!XGetWindowAttributes(display, DefaultRootWindow(display), &root)) return false;
  rect = Rect{0, 0, root.width, root.height};
  return true;
}

bool client_rect(const NativeWindow& window, Rect& rect) {
  ConnectionLock lock(window);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_of(window), managed_of(window), &attributes)) return false;
  rect = Rect{0, 0, attributes.width, attributes.height};
  return true;
}

bool window_rect(const NativeWindow& window, Rect& rect) {
  ConnectionLock lock(window);
  Display* display = display_of(window);
  Window managed = managed_of(window);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, managed, &attributes)) return false;
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display, managed, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return false;
  long extents[4];
  frame_extents(display, managed, extents);
  const long border = attributes.border_width;
  rect.left = static_cast<std::int32_t>(x - border - extents[0]);
  rect.top = static_cast<std::int32_t>(y - border - extents[2]);
  rect.right = static_cast<std::int32_t>(x + attributes.width + border + extents[1]);
  rect.bottom = static_cast<std::int32_t>(y + attributes.height + border + extents[3]);
  return true;
}

bool move_window_to(const NativeWindow& window, std::int32_t x, std::int32_t y) {
  ConnectionLock lock(window);
  Display* display = display_of(window);
  Window managed = managed_of(window);
  // With the default (north-west) gravity a window manager places the frame's
  // top left corner at the requested point; without one the window itself
  // goes there, having no frame.
  XMoveWindow(display, managed, x, y);
  XRaiseWindow(display, managed);
  XSync(display, False);
  return true;
}

bool show_maximised(const NativeWindow& window, bool full_screen) {
  ConnectionLock lock(window);
  Display* display = display_of(window);
  if (full_screen && window.full_screen != 0) {
    XMapRaised(display, static_cast<Window>(window.full_screen));
    XSync(display, False);
    return true;
  }
  Window managed = managed_of(window);
  XMapRaised(display, managed);
  // Ask a window manager that follows the extended hints to maximise it.
  Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = managed;
  message.xclient.message_type = state;
  message.xclient.format = 32;
  message.xclient.data.l[0] = 1;  // add
  message.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  message.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  message.xclient.data.l[3] = 1;  // from an ordinary application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &message);
  XSync(display, False);
  return true;
}

}  // namespace voran::platform::x11

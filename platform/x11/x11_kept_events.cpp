#include "platform/x11/x11_kept_events.h"

#include <vector>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>

// Xlibint.h is the extension writers' header; it defines min and max.
#undef min
#undef max

namespace voran::platform::x11 {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// The events a person's input makes: keys, buttons and the close request.
constexpr int kept_types[] = {KeyPress, KeyRelease, ButtonPress, ButtonRelease, ClientMessage};

Display* keeping_display = nullptr;
WireToEvent previous[LASTEvent] = {};
std::vector<XEvent> held;

// Runs where Xlib turns a received event into a queued one (under the
// display's lock): the event is converted as before (the keyboard hook sees
// its keys) and then held here instead of queued.
Bool hold_event(Display* display, XEvent* event, xEvent* wire) {
  const int type = wire->u.u.type & 0x7F;
  if (!previous[type](display, event, wire)) return False;
  held.push_back(*event);
  return False;
}

Display* sdl_display() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

void begin_keeping_events() {
  if (keeping_display != nullptr) return;
  Display* display = sdl_display();
  if (display == nullptr) return;
  XLockDisplay(display);
  for (int type : kept_types) previous[type] = XESetWireToEvent(display, type, hold_event);
  keeping_display = display;
  XUnlockDisplay(display);
}

void end_keeping_events() {
  Display* display = keeping_display;
  if (display == nullptr) return;
  XLockDisplay(display);
  for (int type : kept_types) XESetWireToEvent(display, type, previous[type]);
  // Each one goes to the head of the queue: the newest first, so that the
  // oldest ends up in front.
  for (auto event = held.rbegin(); event != held.rend(); ++event) XPutBackEvent(display, &*event);
  held.clear();
  keeping_display = nullptr;
  XUnlockDisplay(display);
}

}  // namespace voran::platform::x11

#include "platform/x11/x11_key_state.h"

#include "platform/key_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace voran::platform::x11 {

namespace {

// The desktop's keyboard, on a connection of its own so that it never
// interferes with the window's event stream. Opened on first use; nullptr
// when there is no display.
struct Desktop {
  Display* display = nullptr;
  unsigned int num_lock_mask = 0;
  unsigned int scroll_lock_mask = 0;  // 0 when the keymap locks no modifier for Scroll Lock
  bool kept_scroll_lock = false;      // the stand-in's own Scroll Lock toggle
};

Desktop& desktop() {
  static Desktop d = [] {
    Desktop made;
    made.display = XOpenDisplay(nullptr);
    if (made.display == nullptr) return made;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(made.display, &opcode, &event, &error, &major, &minor)) {
      XCloseDisplay(made.display);
      made.display = nullptr;
      return made;
    }
    made.num_lock_mask = XkbKeysymToModifiers(made.display, XK_Num_Lock);
    made.scroll_lock_mask = XkbKeysymToModifiers(made.display, XK_Scroll_Lock);
    // Start from the LED where another program keeps it lit.
    Bool on = False;
    Atom name = XInternAtom(made.display, "Scroll Lock", False);
    if (made.scroll_lock_mask == 0 && XkbGetNamedIndicator(made.display, name, nullptr, &on, nullptr, nullptr)) {
      made.kept_scroll_lock = on != False;
    }
    return made;
  }();
  return d;
}

bool key_down_on(Display* display, KeySym symbol) {
  KeyCode code = XKeysymToKeycode(display, symbol);
  if (code == 0) return false;
  char keys[32];
  XQueryKeymap(display, keys);
  return (keys[code / 8] >> (code % 8)) & 1;
}

}  // namespace

std::int16_t key_state(int virtual_key) {
  Desktop& d = desktop();
  if (d.display == nullptr) return 0;

  KeySym symbol;
  switch (virtual_key) {
    case vk_capital: symbol = XK_Caps_Lock; break;
    case vk_numlock: symbol = XK_Num_Lock; break;
    case vk_scroll: symbol = XK_Scroll_Lock; break;
    case vk_lshift: symbol = XK_Shift_L; break;
    case vk_rshift: symbol = XK_Shift_R; break;
    case vk_lcontrol: symbol = XK_Control_L; break;
    case vk_rcontrol: symbol = XK_Control_R; break;
    case vk_lmenu: symbol = XK_Alt_L; break;
    case vk_rmenu: symbol = XK_Alt_R; break;
    default: return 0;
  }

  bool toggled = false;
  if (virtual_key == vk_capital || virtual_key == vk_numlock || virtual_key == vk_scroll) {
    XkbStateRec state;
    if (XkbGetState(d.display, XkbUseCoreKbd, &state) == Success) {
      unsigned int locked = state.locked_mods;
      if (virtual_key == vk_capital) toggled = (locked & LockMask) != 0;
      if (virtual_key == vk_numlock) toggled = d.num_lock_mask != 0 && (locked & d.num_lock_mask) != 0;
      if (virtual_key == vk_scroll) {
        toggled = d.scroll_lock_mask != 0 ? (locked & d.scroll_lock_mask) != 0 : d.kept_scroll_lock;
      }
    }
  }
  bool down = key_down_on(d.display, symbol);
  // Right Alt is AltGr on many layouts.
  if (!down && virtual_key == vk_rmenu) down = key_down_on(d.display, XK_ISO_Level3_Shift);
  return static_cast<std::int16_t>((down ? 0x8000 : 0) | (toggled ? 1 : 0));
}

void note_scroll_lock_press() {
  Desktop& d = desktop();
  if (d.display != nullptr && d.scroll_lock_mask == 0) d.kept_scroll_lock = !d.kept_scroll_lock;
}

}  // namespace voran::platform::x11

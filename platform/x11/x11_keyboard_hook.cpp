#include "platform/x11/x11_keyboard_hook.h"

#include <cstddef>
#include <cstdint>
#include <thread>

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <X11/XF86keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>
// Xlibint.h is the extension writers' header; it defines min and max.
#undef min
#undef max

#include "platform/key_state.h"
#include "platform/keyboard_hook.h"
#include "platform/x11/x11_ime_manager.h"

namespace voran::platform::x11 {

namespace {

// SDL 1.2 reads the X key events itself and never hands KeyPress or
// KeyRelease on as window-manager events; by the time an SDL event filter
// sees a key, its input method has already swallowed dead keys, and the key
// symbol is the unshifted one (Ctrl+Pause arrives as Pause). So the hook sits
// one step earlier, in the conversion of the connection's wire events: it
// sees every key event as the server sent it, with its modifier state, and a
// consumed one is never queued for SDL at all.

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

struct XHook {
  Display* window_display = nullptr;  // SDL's connection, hooked
  Display* lookup_display = nullptr;  // ours, for the keymap
  XkbDescPtr keymap = nullptr;
  WireToEvent previous_key_press = nullptr;
  WireToEvent previous_key_release = nullptr;
  std::thread::id owner;  // the main thread: key handling belongs there
  std::uint32_t down_virtual_key[256] = {};
  unsigned int last_release_keycode = 0;
  Time last_release_time = 0;
};

XHook x_hook;

// A key symbol and what the hook makes of it.
struct SymbolValue {
  KeySym symbol;
  std::uint32_t value;
};

// The first match of symbol in rows; 0 when none.
template <std::size_t n>
std::uint32_t look_up(const SymbolValue (&rows)[n], KeySym symbol) {
  for (const SymbolValue& row : rows) {
    if (row.symbol == symbol) return row.value;
  }
  return 0;
}

// Keys the hook names by their virtual key (the system's numbering, in
// keyboard_hook.h) beside the letters, digits and space.
// X key symbol (keysymdef.h, XF86keysym.h) | virtual key
constexpr SymbolValue virtual_key_rows[] = {
    {XK_Break,                vk_cancel},
    {XK_Pause,                vk_pause},
    {XF86XK_AudioMute,        vk_volume_mute},
    {XF86XK_AudioLowerVolume, vk_volume_down},
    {XF86XK_AudioRaiseVolume, vk_volume_up},
    {XF86XK_AudioNext,        vk_media_next_track},
    {XF86XK_AudioPrev,        vk_media_prev_track},
    {XF86XK_AudioStop,        vk_media_stop},
    {XF86XK_AudioPlay,        vk_media_play_pause},
    {XF86XK_AudioPause,       vk_media_play_pause},
};

// Dead keys and the accent each reports, as its spacing character.
// X key symbol (keysymdef.h) | Unicode spacing accent
constexpr SymbolValue dead_key_rows[] = {
    {XK_dead_grave,       0x0060},
    {XK_dead_acute,       0x00B4},
    {XK_dead_circumflex,  0x005E},
    {XK_dead_tilde,       0x007E},
    {XK_dead_macron,      0x00AF},
    {XK_dead_breve,       0x02D8},
    {XK_dead_abovedot,    0x02D9},
    {XK_dead_diaeresis,   0x00A8},
    {XK_dead_abovering,   0x02DA},
    {XK_dead_doubleacute, 0x02DD},
    {XK_dead_caron,       0x02C7},
    {XK_dead_cedilla,     0x00B8},
    {XK_dead_ogonek,      0x02DB},
};

// Keys outside the Latin-1 and Unicode key symbols that type a character.
// X key symbol (keysymdef.h) | character
constexpr SymbolValue character_rows[] = {
    {XK_BackSpace,   8},
    {XK_Tab,         9},
    {XK_Return,      13},
    {XK_KP_Enter,    13},
    {XK_Escape,      27},
    {XK_KP_Space,    ' '},
    {XK_KP_Multiply, '*'},
    {XK_KP_Add,      '+'},
    {XK_KP_Subtract, '-'},
    {XK_KP_Decimal,  '.'},
    {XK_KP_Divide,   '/'},
    {XK_KP_Equal,    '='},
};

std::uint32_t virtual_key_of(KeySym symbol) {
  if (std::uint32_t key = look_up(virtual_key_rows, symbol)) return key;
  if (symbol >= XK_a && symbol <= XK_z) return static_cast<std::uint32_t>(symbol - XK_a + 'A');
  if ((symbol >= XK_A && symbol <= XK_Z) || (symbol >= XK_0 && symbol <= XK_9) || symbol == XK_space) {
    return static_cast<std::uint32_t>(symbol);
  }
  return 0;
}

// The accent that a dead key reports, as its spacing character; 0 for others.
std::uint32_t dead_character_of(KeySym symbol) { return look_up(dead_key_rows, symbol); }

// The character a key symbol types, 0 for none.
std::uint32_t character_of(KeySym symbol) {
  if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF)) {
    return static_cast<std::uint32_t>(symbol);
  }
  if ((symbol & 0xFF000000) == 0x01000000) return static_cast<std::uint32_t>(symbol & 0x00FFFFFF);
  if (std::uint32_t character = look_up(character_rows, symbol)) return character;
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return static_cast<std::uint32_t>('0' + (symbol - XK_KP_0));
  return 0;
}

// The keymap as the server has it now: a layout switched while the program
// runs shows as keyboard notifications on our connection.
void refresh_keymap() {
  bool changed = false;
  while (XPending(x_hook.lookup_display) > 0) {
    XEvent event;
    XNextEvent(x_hook.lookup_display, &event);
    changed = true;
  }
  if (!changed) return;
  XkbDescPtr keymap = XkbGetMap(x_hook.lookup_display, XkbAllClientInfoMask, XkbUseCoreKbd);
  if (keymap == nullptr) return;
  XkbFreeKeyboard(x_hook.keymap, XkbAllComponentsMask, True);
  x_hook.keymap = keymap;
}

// Runs the hook on one key event; true when the hook consumed it. symbol
// receives the key's symbol under the event's modifiers.
bool hook_key_event(const XKeyEvent& key, bool press, KeySym& symbol) {
  refresh_keymap();
  unsigned int keycode = key.keycode & 0xFF;
  symbol = NoSymbol;
  unsigned int consumed_modifiers = 0;
  if (x_hook.keymap != nullptr) {
    XkbTranslateKeyCode(x_hook.keymap, static_cast<KeyCode>(keycode), key.state, &consumed_modifiers, &symbol);
  }

  WindowMessage message;
  message.l_param = keycode;
  if (press) {
    bool repeat = keycode == x_hook.last_release_keycode && key.time == x_hook.last_release_time;
    x_hook.last_release_keycode = 0;
    if (symbol == XK_Scroll_Lock && !repeat) note_scroll_lock_press();
    message.message = wm_keydown;
    message.w_param = virtual_key_of(symbol);
    message.dead_key = dead_character_of(symbol) != 0;
    message.character = message.dead_key ? dead_character_of(symbol) : character_of(symbol);
    x_hook.down_virtual_key[keycode] = static_cast<std::uint32_t>(message.w_param);
  } else {
    x_hook.last_release_keycode = keycode;
    x_hook.last_release_time = key.time;
    message.message = wm_keyup;
    // The key-up names the key that went down, even if Ctrl changed between.
    message.w_param = x_hook.down_virtual_key[keycode] != 0 ? x_hook.down_virtual_key[keycode]
                                                            : virtual_key_of(symbol);
    x_hook.down_virtual_key[keycode] = 0;
  }
  bool consumed = dispatch_window_message(message);
  // The hook composes dead keys itself: their presses go no further, or the
  // desktop's input method (which SDL runs) would compose them once more.
  return consumed || message.dead_key;
}

// Whether key events read before the one in hand wait in the connection's
// queue: the hook runs as each event is read, before SDL takes earlier ones.
bool keys_queued(Display* display) {
  for (const _XQEvent* entry = display->head; entry != nullptr; entry = entry->next) {
    if (entry->event.type == KeyPress || entry->event.type == KeyRelease) return true;
  }
  return false;
}

Bool hooked_wire_to_event(Display* display, XEvent* event, xEvent* wire) {
  int type = wire->u.u.type & 0x7F;
  WireToEvent previous = type == KeyPress ? x_hook.previous_key_press : x_hook.previous_key_release;
  Bool keep = previous(display, event, wire);
  // Events read while another thread waits for a reply pass untouched: SDL
  // then turns Pause and Break into its own key events, which the keyboard
  // translation handles the same way.
  if (!keep || std::this_thread::get_id() != x_hook.owner) return keep;
  if (event->type != KeyPress && event->type != KeyRelease) return keep;
  // The desktop's input method sees the key first; a key it takes is its own.
  if (filter_x11_key_event(event->xkey, keys_queued(display)) == KeyFilter::consume) return False;
  KeySym symbol = NoSymbol;
  if (hook_key_event(event->xkey, event->type == KeyPress, symbol)) return False;
  // X makes Shift+Tab a key of its own that types nothing; elsewhere it is
  // Tab typing a tab with Shift held. Without Shift in the event's state SDL
  // reports the tab character, and the held Shift key still counts.
  if (symbol == XK_ISO_Left_Tab) event->xkey.state &= ~ShiftMask;
  return keep;
}

}  // namespace

bool install_key_hook() {
  if (x_hook.window_display != nullptr) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  if (display == nullptr) return false;
  Display* lookup = XOpenDisplay(DisplayString(display));
  if (lookup == nullptr) return false;
  unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
  XkbSelectEvents(lookup, XkbUseCoreKbd, changes, changes);
  XkbDescPtr keymap = XkbGetMap(lookup, XkbAllClientInfoMask, XkbUseCoreKbd);
  if (keymap == nullptr) {
    XCloseDisplay(lookup);
    return false;
  }
  x_hook.lookup_display = lookup;
  x_hook.keymap = keymap;
  x_hook.owner = std::this_thread::get_id();
  x_hook.window_display = display;
  // SDL may be reading events on another thread meanwhile; take its lock.
  XLockDisplay(display);
  x_hook.previous_key_press = XESetWireToEvent(display, KeyPress, hooked_wire_to_event);
  x_hook.previous_key_release = XESetWireToEvent(display, KeyRelease, hooked_wire_to_event);
  XUnlockDisplay(display);
  attach_x11_input_method(display, info.info.x11.wmwindow);
  return true;
}

}  // namespace voran::platform::x11

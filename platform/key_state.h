// key_state: the stand-in for the system's GetKeyState, for the lock keys and
// the left and right modifier keys. Bit 0 of the result is the toggle state
// (Scroll, Caps and Num Lock on); the result is negative while the key is down.
//
// X11: lock states from the keyboard extension's locked modifiers, down states
// from the keymap of the server, on a display connection of its own. Where
// the desktop keeps no Scroll Lock state, the stand-in keeps it from the key
// presses that reach the window. Without a display every key reads 0.
//
// Needs: platform/x11/x11_key_state (the X side; optional at run time).
#pragma once

#include <cstdint>

namespace voran::platform {

// Virtual keys understood here (the system's numbering).
inline constexpr int vk_capital = 0x14;
inline constexpr int vk_numlock = 0x90;
inline constexpr int vk_scroll = 0x91;
inline constexpr int vk_lshift = 0xA0;
inline constexpr int vk_rshift = 0xA1;
inline constexpr int vk_lcontrol = 0xA2;
inline constexpr int vk_rcontrol = 0xA3;
inline constexpr int vk_lmenu = 0xA4;
inline constexpr int vk_rmenu = 0xA5;

// The state of a virtual key: 0x8000 set (negative) while down, bit 0 while
// toggled on. Other keys read 0.
std::int16_t get_key_state(int virtual_key);

// Replaces the desktop as the source of key states (nullptr: the desktop
// again). For tests.
using KeyStateReader = std::int16_t (*)(int virtual_key);
void set_key_state_reader(KeyStateReader reader);

// A Scroll Lock key press reached the window (not an automatic repeat): flips
// the kept Scroll Lock toggle where the desktop keeps none. Called by the
// keyboard hook.
void note_scroll_lock_press();

}  // namespace voran::platform

// x11_key_state: the X11 side of key_state. Lock states from the keyboard
// extension's locked modifiers, down states from the server's keymap, on a
// display connection of its own opened on first use. Where the desktop keeps
// no Scroll Lock state, the Scroll Lock toggle is kept from the key presses
// that reach the window. Without a display every key reads 0.
//
// Needs: key_state (the virtual keys), Xlib, the X keyboard extension.
#pragma once

#include <cstdint>

namespace voran::platform::x11 {

// The desktop's state of a virtual key, as get_key_state reports it.
std::int16_t key_state(int virtual_key);

// Flips the kept Scroll Lock toggle where the desktop keeps none.
void note_scroll_lock_press();

}  // namespace voran::platform::x11

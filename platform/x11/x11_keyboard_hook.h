// x11_keyboard_hook: the X11 side of keyboard_hook. Sits where the key events
// of SDL's display are read off the connection, turns each into a key message
// for dispatch_window_message and drops the ones the hook consumes.
//
// Needs: keyboard_hook (messages, virtual keys), key_state (Scroll Lock),
// x11_ime_manager (the desktop's input method sees keys first), SDL (the
// window's display), Xlib, the X keyboard extension.
#pragma once

namespace voran::platform::x11 {

// Hooks SDL's display (SDL's video must be initialised); the calling thread
// owns key handling from then on. False when there is no X11 display.
bool install_key_hook();

}  // namespace voran::platform::x11

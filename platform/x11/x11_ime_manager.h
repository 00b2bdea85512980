// x11_ime_manager: the X side of the input-method manager stand-in. It opens
// the X input method that XMODIFIERS names (in the user's locale) on a
// connection of its own, makes an input context on the window with on-the-spot
// pre-edit callbacks (else the style the server offers), and turns the
// callbacks and committed texts into the window messages of a PreeditContext,
// which then serves as the desktop's context. The keyboard hook hands it every
// key event first; a key the input method takes never reaches SDL, a key it
// hands back (at once, or later: servers that answer late) reaches SDL once,
// in order, with its release. A server that lists itself after the start, or
// again after dying, is taken up; SDL never opens the input method itself.
// All of it runs on the thread that reads the X events, which it checks.
//
// Needs: ime_composition, key_release_book, keyboard_hook (dispatch),
// internal_fault, X11 (XIM), SDL (events).
#pragma once

#include <X11/Xlib.h>

namespace voran::platform {

// After SDL's video started: the input context on window, SDL's top-level
// window on SDL's connection, now or once the server comes. Nothing happens
// when XMODIFIERS named no input method.
void attach_x11_input_method(Display* sdl_display, Window window);

enum class KeyFilter { pass, consume };

// The keyboard hook's first step for a key event of the window, on the main
// thread while SDL reads its connection; keys_queued: key events read before
// it still wait in that connection's queue. A release passes when its press
// did or was handed back before it; else it waits for its press.
KeyFilter filter_x11_key_event(const XKeyEvent& key, bool keys_queued);

}  // namespace voran::platform

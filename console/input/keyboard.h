// keyboard: turns the window's key events into PC-style keystrokes in the
// KeyBuffer, and keeps the held-key list, the three keyboard flag bytes of low
// memory, the pause state, the Break (stop) request and the full-screen toggle
// requests up to date. Everything here runs on the main thread, inside the
// event pass of the main loop.
//
// Needs: keyboard_codes, key_buffer (append_keystroke), low_memory (flag
// bytes), shared_words, code_page, the key translation and dead-key tables,
// platform/key_state (lock and modifier states), platform/keyboard_hook
// (window messages), SDL (key repeat).
#pragma once

#include <atomic>
#include <cstdint>

#include "console/input/keyboard_codes.h"

namespace voran {

namespace platform {
struct WindowMessage;
}

// Input-method composition: 0 none, 1 composing, 2 just ended, 3 the key-down
// after the end was swallowed and its key-up will be too. The input-method
// side of the message hook sets 1 and 2.
extern std::atomic<int> composition_state;

// Start-up: seeds the held-key list from the desktop's key states. The caller
// runs update_key_flags right after.
void seed_key_state();

// Once per event pass, before events are read: aligns Scroll, Caps and Num
// Lock with the desktop.
void sync_lock_keys();

// Once per event pass, before sync_lock_keys: SDL key repeat (500 ms, 30 ms)
// on while the window has input focus and is active, off otherwise.
void update_key_repeat();

// One SDL key event: its key symbol and, for a key-down, its Unicode character.
void on_key_down_event(std::uint32_t symbol, std::uint16_t unicode);
void on_key_up_event(std::uint32_t symbol);

// A key code goes down (and usually appends a keystroke) or up.
void key_down(KeyCode code);
void key_up(KeyCode code);

// The same for a Unicode character, through the code page table.
void key_down_unicode(std::uint32_t unicode);
void key_up_unicode(std::uint32_t unicode);

// 1 if code, or its keypad twin, is held; else 0.
int is_key_held(KeyCode code);

// key_up of the first held code that an event with this SDL symbol put down.
void release_by_symbol(std::uint32_t symbol);

// Recomputes the flag bytes 0x417, 0x418 and 0x496 from the held keys.
void update_key_flags();

// Start-up, on the thread that reads SDL's events, once SDL's video is
// initialised: puts the keyboard message hook on the window's message stream.
void install_keyboard_hook();

// The keyboard message hook itself: handles Break, Pause, the media keys and
// dead keys; true when it consumed the message.
bool keyboard_message_hook(platform::WindowMessage& message);

// The input-method library's part of the hook: offered every message first;
// returns true when it consumed it. May change the message before it passes on.
using InputMethodMessageHandler = bool (*)(platform::WindowMessage& message);
void set_input_method_message_handler(InputMethodMessageHandler handler);

// Back to the state before start-up: no held keys, flag bytes zero, no pending
// symbol, dead key, Alt code or composition. For tests.
void reset_keyboard_state();

}  // namespace voran

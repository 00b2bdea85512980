// keyboard_hook: the window's message stream, as far as the keyboard needs it,
// and the stand-in for the system's TranslateMessage.
//
// A hook procedure sees every key message before the window does and may
// consume it; a consumed key never becomes an SDL key event. X11: the hook
// sits where the X key events of SDL's display are read off the connection
// (before SDL and its input method see them), hands them to the desktop's
// input method first (a key it takes goes no further), turns KeyPress and
// KeyRelease into key-down and key-up messages, and drops the consumed ones
// and the presses of dead keys (the hook composes those itself). Without a
// display (or a window system other than X11) nothing arrives by itself and
// messages are fed with dispatch_window_message.
//
// Needs: platform/x11/x11_keyboard_hook (the X side).
#pragma once

#include <cstdint>

namespace voran::platform {

// Message numbers (the system's numbering).
inline constexpr std::uint32_t wm_keydown = 0x0100;
inline constexpr std::uint32_t wm_keyup = 0x0101;
inline constexpr std::uint32_t wm_char = 0x0102;
inline constexpr std::uint32_t wm_deadchar = 0x0103;
inline constexpr std::uint32_t wm_ime_startcomposition = 0x010D;
inline constexpr std::uint32_t wm_ime_endcomposition = 0x010E;
inline constexpr std::uint32_t wm_ime_composition = 0x010F;
inline constexpr std::uint32_t wm_ime_setcontext = 0x0281;
inline constexpr std::uint32_t wm_ime_notify = 0x0282;

// Virtual keys of key messages that the keyboard hook handles itself.
inline constexpr std::uint32_t vk_cancel = 3;  // Break
inline constexpr std::uint32_t vk_pause = 19;
inline constexpr std::uint32_t vk_volume_mute = 173;
inline constexpr std::uint32_t vk_volume_down = 174;
inline constexpr std::uint32_t vk_volume_up = 175;
inline constexpr std::uint32_t vk_media_next_track = 176;
inline constexpr std::uint32_t vk_media_prev_track = 177;
inline constexpr std::uint32_t vk_media_stop = 178;
inline constexpr std::uint32_t vk_media_play_pause = 179;

struct WindowMessage {
  std::uint32_t message = 0;
  std::uint64_t w_param = 0;  // key messages: the virtual key; wm_char, wm_deadchar: the character
  std::int64_t l_param = 0;   // key messages: the native key code; input-method messages: their data
  // Key-down messages: what translate_message makes of the key. The character
  // it types (0: none), and whether it is a dead key (character is its accent).
  std::uint32_t character = 0;
  bool dead_key = false;
};

// Sees each message first; true when it consumed the message. X11: it runs
// while SDL's connection reads its events, so it must not call into that
// connection itself.
using WindowProcedure = bool (*)(WindowMessage& message);

// Puts procedure in front of the window. X11: hooks SDL's display (SDL's video
// must be initialised); returns false when there is no X11 display, in which
// case only dispatch_window_message reaches procedure.
bool install_window_hook(WindowProcedure procedure);

// Hands message to the hook procedure, then every message that
// translate_message posted meanwhile. True when the hook consumed message.
bool dispatch_window_message(WindowMessage message);

// Posts the character message of a key-down: wm_deadchar for a dead key,
// wm_char for a key that types a character, nothing otherwise.
void translate_message(const WindowMessage& message);

}  // namespace voran::platform

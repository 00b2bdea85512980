// keyboard_codes: the console's KeyCode numbering.
//
//   1 to 255                 a character of the code page table
//   256 to 65535, low byte 0 an extended key: its scan code x 256
//   100000 + s               a key by its SDL key symbol s, for keys that type
//                            nothing here, and the keypad keys 100256 to 100271
//                            when they type a character
//   200000 to 200010         keypad keys in navigation mode (0 to 9, ".")
//   200011, 200012           pseudo keys held while Scroll Lock / insert mode is on
//   200013                   an unidentified key (stands wherever 0 would)
//   0x40000000 + u           a Unicode character the code page cannot show
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran {

using KeyCode = std::uint32_t;

namespace key_code {

inline constexpr KeyCode symbol_base = 100000;  // 100000 + SDL key symbol

inline constexpr KeyCode pause = 100019;
inline constexpr KeyCode keypad_first = 100256;       // keypad 0 typing "0"
inline constexpr KeyCode keypad_char_last = 100266;   // keypad "." typing "."
inline constexpr KeyCode keypad_last = 100271;        // keypad Enter
inline constexpr KeyCode break_alternative = 100296;  // with Ctrl held: Break
inline constexpr KeyCode num_lock = 100300;           // held while Num Lock is on
inline constexpr KeyCode caps_lock = 100301;          // held while Caps Lock is on
inline constexpr KeyCode scroll_lock_key = 100302;    // the key itself
inline constexpr KeyCode right_shift = 100303;
inline constexpr KeyCode left_shift = 100304;
inline constexpr KeyCode right_ctrl = 100305;
inline constexpr KeyCode left_ctrl = 100306;
inline constexpr KeyCode right_alt = 100307;
inline constexpr KeyCode left_alt = 100308;
inline constexpr KeyCode sys_req = 100317;
inline constexpr KeyCode break_key = 100318;

inline constexpr KeyCode navigation_first = 200000;  // keypad Ins (0)
inline constexpr KeyCode navigation_last = 200010;   // keypad Del (".")
inline constexpr KeyCode scroll_lock_on = 200011;
inline constexpr KeyCode insert_mode_on = 200012;
inline constexpr KeyCode unidentified = 200013;

inline constexpr KeyCode unicode_base = 0x40000000;

// Extended keys by scan code.
inline constexpr KeyCode f1 = 0x3B00;   // F1 to F10: 0x3B00 to 0x4400
inline constexpr KeyCode f11 = 0x8500;  // F11, F12: 0x8500, 0x8600
inline constexpr KeyCode home = 0x4700;
inline constexpr KeyCode up = 0x4800;
inline constexpr KeyCode page_up = 0x4900;
inline constexpr KeyCode left = 0x4B00;
inline constexpr KeyCode right = 0x4D00;
inline constexpr KeyCode end = 0x4F00;
inline constexpr KeyCode down = 0x5000;
inline constexpr KeyCode page_down = 0x5100;
inline constexpr KeyCode insert = 0x5200;
inline constexpr KeyCode del = 0x5300;

// Media keys as the keyboard hook reports them.
inline constexpr KeyCode next_track = 0x1900;
inline constexpr KeyCode previous_track = 0x1000;
inline constexpr KeyCode stop_media = 0x2400;
inline constexpr KeyCode play_pause = 0x2200;

}  // namespace key_code

// SDL 1.2 key symbols that the translation names.
namespace key_symbol {

inline constexpr std::uint32_t backspace = 8;
inline constexpr std::uint32_t tab = 9;
inline constexpr std::uint32_t enter = 13;
inline constexpr std::uint32_t escape = 27;
inline constexpr std::uint32_t del = 127;
inline constexpr std::uint32_t keypad_0 = 256;
inline constexpr std::uint32_t keypad_9 = 265;
inline constexpr std::uint32_t keypad_period = 266;
inline constexpr std::uint32_t keypad_enter = 271;
inline constexpr std::uint32_t up = 273;
inline constexpr std::uint32_t down = 274;
inline constexpr std::uint32_t right = 275;
inline constexpr std::uint32_t left = 276;
inline constexpr std::uint32_t insert = 277;
inline constexpr std::uint32_t home = 278;
inline constexpr std::uint32_t end = 279;
inline constexpr std::uint32_t page_up = 280;
inline constexpr std::uint32_t page_down = 281;
inline constexpr std::uint32_t f1 = 282;
inline constexpr std::uint32_t f10 = 291;
inline constexpr std::uint32_t f11 = 292;
inline constexpr std::uint32_t f12 = 293;
inline constexpr std::uint32_t num_lock = 300;
inline constexpr std::uint32_t caps_lock = 301;
inline constexpr std::uint32_t scroll_lock = 302;
inline constexpr std::uint32_t right_shift = 303;
inline constexpr std::uint32_t left_shift = 304;
inline constexpr std::uint32_t right_ctrl = 305;
inline constexpr std::uint32_t left_ctrl = 306;
inline constexpr std::uint32_t right_alt = 307;
inline constexpr std::uint32_t left_alt = 308;

}  // namespace key_symbol

}  // namespace voran

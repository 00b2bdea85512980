// Key codes going down and up: the held-key list, Break, Pause, Alt+Enter,
// insert mode and the keystroke step through the key translation table.
#include "console/input/key_buffer.h"
#include "console/input/key_translation_table.h"
#include "console/input/keyboard.h"
#include "console/input/keyboard_held_keys.h"
#include "console/input/keyboard_internal.h"
#include "console/runtime/code_page.h"
#include "console/runtime/shared_words.h"

namespace voran {

namespace {

// Set by key_down_unicode; read and cleared by the next key_down. A character
// typed through AltGr must not be read as an Alt combination.
bool from_unicode = false;

enum Column { plain, shift, ctrl, alt, keypad_char, keypad_char_shift };

std::uint16_t cell(const KeyRow& row, Column column) {
  switch (column) {
    case plain: return row.plain;
    case shift: return row.shift;
    case ctrl: return row.ctrl;
    case alt: return row.alt;
    case keypad_char: return row.keypad_char;
    case keypad_char_shift: return row.keypad_char_shift;
  }
  return 0;
}

// A table value: (0, v / 256) when bits 8 to 15 are set, else (v, scan).
void append_value(std::uint16_t value, std::uint8_t scan) {
  if (value == 0) return;
  if ((value & 0xFF00) != 0) {
    append_keystroke(0, static_cast<std::uint8_t>(value >> 8));
  } else {
    append_keystroke(static_cast<std::uint8_t>(value), scan);
  }
}

// Left Ctrl with right Alt, and neither of the other two: the AltGr shift.
bool altgr_down() {
  return is_key_held(key_code::left_ctrl) && is_key_held(key_code::right_alt) &&
         !is_key_held(key_code::left_alt) && !is_key_held(key_code::right_ctrl);
}

void character_keystroke(KeyCode code, bool came_through_unicode) {
  const KeyRow& row = key_translation_table[code];
  if (row.scan == 0) {
    append_keystroke(static_cast<std::uint8_t>(code), 0);
    return;
  }
  Column column = plain;
  if (shift_held()) column = shift;
  if (ctrl_held()) column = ctrl;
  if (alt_held()) column = alt;
  if (came_through_unicode && altgr_down()) column = plain;
  append_value(cell(row, column), row.scan);
}

void keystroke_step(KeyCode code, bool came_through_unicode, bool insert_was_held, bool scroll_was_held) {
  if (code == key_code::unidentified) code = 0;
  if (code <= 255) {
    character_keystroke(code, came_through_unicode);
    return;
  }

  std::size_t row_index;
  bool is_keypad_char = false;
  if (code >= key_code::keypad_first && code <= key_code::keypad_last) {
    row_index = keypad_key_rows + (code - key_code::keypad_first);
    is_keypad_char = code <= key_code::keypad_char_last;
  } else if (code >= key_code::navigation_first && code <= key_code::navigation_last) {
    row_index = keypad_key_rows + (code - key_code::navigation_first);
  } else if (code <= 65535) {
    row_index = extended_key_rows + (code >> 8);
  } else {
    // Modifiers and lock keys type nothing; they only change the flag bytes.
    if (code == key_code::num_lock || code == key_code::caps_lock ||
        (code >= key_code::right_shift && code <= key_code::left_alt)) {
      update_key_flags();
    } else if (code == key_code::scroll_lock_key && !scroll_was_held && !ctrl_held()) {
      toggle_held_key(key_code::scroll_lock_on);
      update_key_flags();
    }
    return;
  }

  const KeyRow& row = key_translation_table[row_index];
  if (row.plain == 0) {
    append_keystroke(0, static_cast<std::uint8_t>(code >> 8));
    return;
  }
  // Insert mode flips once per press: a held Insert key repeats its keystroke
  // but not the toggle.
  if (code == key_code::insert && !insert_was_held && !shift_held() && !ctrl_held() && !alt_held()) {
    toggle_held_key(key_code::insert_mode_on);
    update_key_flags();
  }
  Column column = plain;
  if (shift_held()) column = shift;
  if (is_keypad_char) column = keypad_char;
  if (is_keypad_char && shift_held()) column = keypad_char_shift;
  if (ctrl_held()) column = ctrl;
  if (alt_held()) column = alt;
  append_value(cell(row, column), row.scan);
}

// The code of a Unicode character: ASCII as itself, else its code page byte,
// full-width forms as their ASCII twins, the ideographic space as a space.
KeyCode code_of_unicode(std::uint32_t unicode) {
  if (unicode <= 127) return unicode;
  for (KeyCode byte = 0; byte < 256; ++byte) {
    if (code_page_table[byte] == unicode) return byte;
  }
  if (unicode >= 0xFF01 && unicode <= 0xFF5E) return unicode - 0xFEE0;
  if (unicode == 0x3000) return 32;
  return key_code::unicode_base + unicode;
}

}  // namespace

void reset_translation_state() { from_unicode = false; }

void key_down(KeyCode code) {
  if (code == 0) code = key_code::unidentified;
  bool came_through_unicode = from_unicode;
  from_unicode = false;
  bool insert_was_held = code == key_code::insert && is_key_held(key_code::insert);
  bool scroll_was_held = code == key_code::scroll_lock_key && is_key_held(key_code::scroll_lock_key);
  add_held_key(code);

  if (code == key_code::break_key ||
      ((code == key_code::scroll_lock_key || code == key_code::break_alternative) && ctrl_held())) {
    if (exit_watch.load() != 0) {
      exit_request.fetch_or(2);
    } else {
      stop_request.store(1);
    }
  } else if (code == key_code::pause || (code == key_code::num_lock && ctrl_held())) {
    pause_bits.fetch_or(1);
    event_flag.store(1);
  } else if ((pause_bits.load() & 1) != 0) {
    // The key that ends a pause is swallowed.
    pause_bits.fetch_and(static_cast<std::uint8_t>(~1u));
  } else if (alt_held() && code == 13) {
    fullscreen_toggle_count.fetch_add(1);
  } else {
    keystroke_step(code, came_through_unicode, insert_was_held, scroll_was_held);
  }
  key_pressed.store(1);
}

void key_up(KeyCode code) {
  if (code == 0) code = key_code::unidentified;
  remove_held_key(code);
  if ((code >= key_code::num_lock && code <= key_code::left_alt) || code == key_code::insert) {
    update_key_flags();
  }
}

void key_down_unicode(std::uint32_t unicode) {
  from_unicode = true;
  key_down(code_of_unicode(unicode));
}

void key_up_unicode(std::uint32_t unicode) { key_up(code_of_unicode(unicode)); }

}  // namespace voran

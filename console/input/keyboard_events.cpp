// The intake of SDL key events: input-method suspension, Alt-code entry, and
// the mapping of a key symbol and its character to key codes.
#include <optional>

#include "console/input/keyboard.h"
#include "console/input/keyboard_held_keys.h"
#include "console/input/keyboard_internal.h"

namespace voran {

std::atomic<int> composition_state{0};

namespace {

// Alt-code entry: Alt down, then keypad digits, then Alt up types the
// character whose code (modulo 256) the digits spell.
enum AltCodeMode { alt_code_idle = 0, alt_code_alt_down = 1, alt_code_digits = 2 };
int alt_code_mode = alt_code_idle;
std::uint64_t alt_code_value = 0;  // wraps modulo 2^64, as the code byte only needs the low bits

bool is_alt_symbol(std::uint32_t symbol) {
  return symbol == key_symbol::right_alt || symbol == key_symbol::left_alt;
}

void track_alt_code(std::uint32_t symbol) {
  if (is_alt_symbol(symbol) && !alt_held()) {
    alt_code_mode = alt_code_alt_down;
    alt_code_value = 0;
  }
  if (alt_code_mode == alt_code_idle) return;
  if (symbol >= key_symbol::keypad_0 && symbol <= key_symbol::keypad_9) {
    alt_code_mode = alt_code_digits;
    alt_code_value = alt_code_value * 10 + (symbol - key_symbol::keypad_0);
  } else if (!is_alt_symbol(symbol)) {
    alt_code_mode = alt_code_idle;
  }
}

// With Ctrl held the character of a key is a control code; these keys go
// down as their own character so that the table's Ctrl column applies.
bool ctrl_character(std::uint16_t unicode, std::uint32_t symbol) {
  struct Rule {
    std::uint16_t unicode;
    std::uint32_t symbol;
    KeyCode code;
  };
  static constexpr Rule rules[] = {{8, 8, 8},     {10, 13, 13}, {27, 27, 27}, {32, 32, 32},
                                   {30, 54, 54},  {27, 91, 91}, {28, 92, 92}, {29, 93, 93}};
  for (const Rule& rule : rules) {
    if (rule.unicode == unicode && rule.symbol == symbol) {
      key_down(rule.code);
      return true;
    }
  }
  if (unicode >= 1 && unicode <= 26) {
    bool upper = ((caps_lock_on() + shift_held()) & 1) != 0;
    key_down(unicode + (upper ? 64u : 96u));
    return true;
  }
  return false;
}

// A key that typed no character.
void symbol_down(std::uint32_t symbol) {
  using namespace key_symbol;
  if (symbol >= keypad_0 && symbol <= keypad_period) {
    key_down(symbol + 199744);  // navigation mode: 200000 to 200010
  } else if (symbol > keypad_period && symbol <= keypad_enter) {
    key_down(symbol + key_code::symbol_base);
  } else if (symbol >= f1 && symbol <= f10) {
    key_down((symbol - 223) * 256);
  } else if (symbol == f11 || symbol == f12) {
    key_down((symbol - 159) * 256);
  } else if (symbol == home) {
    key_down(key_code::home);
  } else if (symbol == up) {
    key_down(key_code::up);
  } else if (symbol == page_up) {
    key_down(key_code::page_up);
  } else if (symbol == left) {
    key_down(key_code::left);
  } else if (symbol == right) {
    key_down(key_code::right);
  } else if (symbol == end) {
    key_down(key_code::end);
  } else if (symbol == down) {
    key_down(key_code::down);
  } else if (symbol == page_down) {
    key_down(key_code::page_down);
  } else if (symbol == insert) {
    key_down(key_code::insert);
  } else if (symbol == del) {
    key_down(key_code::del);
  } else if (ctrl_held() && (symbol == backspace || symbol == tab || symbol == enter || symbol == escape ||
                             (symbol >= 32 && symbol <= 96))) {
    key_down(symbol);
  } else if (symbol >= 'a' && symbol <= 'z') {
    bool upper = ((caps_lock_on() + shift_held()) & 1) != 0;
    key_down(upper ? symbol - 32 : symbol);
  } else if (symbol < 32 || symbol > 127) {
    key_down(symbol + key_code::symbol_base);
  } else {
    pending_symbol = 0;
  }
}

}  // namespace

void reset_event_state() {
  alt_code_mode = alt_code_idle;
  alt_code_value = 0;
  composition_state.store(0);
}

void on_key_down_event(std::uint32_t symbol, std::uint16_t unicode) {
  // While the input method composes, its own messages carry the keys.
  int composing = composition_state.load();
  if (composing != 0) {
    if (composing == 2) composition_state.store(3);
    return;
  }
  track_alt_code(symbol);
  pending_symbol = symbol;

  // Delete reports character 127 but types nothing; Backspace types 8.
  if (unicode == 127) {
    if (symbol == key_symbol::del) unicode = 0;
    if (symbol == key_symbol::backspace) unicode = 8;
  }

  if (unicode != 0) {
    if (symbol >= key_symbol::keypad_0 && symbol <= key_symbol::keypad_enter) {
      key_down(symbol + key_code::symbol_base);
      return;
    }
    if (ctrl_held() && ctrl_character(unicode, symbol)) return;
    key_down_unicode(unicode);
    // A character without a key sends no key-up of its own.
    if (symbol == 0) key_up_unicode(unicode);
  } else if (symbol != 0) {
    symbol_down(symbol);
  }
}

void on_key_up_event(std::uint32_t symbol) {
  int composing = composition_state.load();
  if (composing != 0) {
    if (composing == 3) composition_state.store(0);
    return;
  }
  std::optional<KeyCode> alt_character;
  if (alt_code_mode != alt_code_idle && is_alt_symbol(symbol)) {
    if (alt_code_mode == alt_code_digits) alt_character = static_cast<KeyCode>(alt_code_value % 256);
    alt_code_mode = alt_code_idle;
  }
  if (symbol != 0) release_by_symbol(symbol);
  if (alt_character) {
    key_down(*alt_character);
    key_up(*alt_character);
  }
}

}  // namespace voran

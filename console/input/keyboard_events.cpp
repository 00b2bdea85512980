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

// Keys that type no character and go down as a key code of their own: the
// symbols first to last become code, code + step, and so on.
struct SymbolRow {
  std::uint32_t first;
  std::uint32_t last;
  KeyCode code;
  KeyCode step;
};

// SDL 1.2 key symbols (SDLKey numbering, keyboard_codes.h) -> the console's
// KeyCode: the keypad in navigation mode, the keypad's operators and Enter,
// the function keys at their scan code x 256, the editing keys.
namespace sym = key_symbol;
namespace code = key_code;
constexpr std::uint32_t keypad_operators = sym::keypad_period + 1;
// first symbol       last symbol         first key code                          step
constexpr SymbolRow symbol_rows[] = {
    {sym::keypad_0,       sym::keypad_period, code::navigation_first,                 1},
    {keypad_operators,    sym::keypad_enter,  code::symbol_base + keypad_operators,   1},
    {sym::f1,             sym::f10,           code::f1,                               256},
    {sym::f11,            sym::f12,           code::f11,                              256},
    {sym::home,           sym::home,          code::home,                             0},
    {sym::up,             sym::up,            code::up,                               0},
    {sym::page_up,        sym::page_up,       code::page_up,                          0},
    {sym::left,           sym::left,          code::left,                             0},
    {sym::right,          sym::right,         code::right,                            0},
    {sym::end,            sym::end,           code::end,                              0},
    {sym::down,           sym::down,          code::down,                             0},
    {sym::page_down,      sym::page_down,     code::page_down,                        0},
    {sym::insert,         sym::insert,        code::insert,                           0},
    {sym::del,            sym::del,           code::del,                              0},
};

// A key that typed no character.
void symbol_down(std::uint32_t symbol) {
  using namespace key_symbol;
  for (const SymbolRow& row : symbol_rows) {
    if (symbol >= row.first && symbol <= row.last) {
      key_down(row.code + (symbol - row.first) * row.step);
      return;
    }
  }
  if (ctrl_held() && (symbol == backspace || symbol == tab || symbol == enter || symbol == escape ||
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

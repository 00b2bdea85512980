/*
 * Keeps the ordered list of held key codes, each paired with the SDL symbol of the event that
 * added it, in two parallel arrays sharing one count and capacity. The event intake sets
 * pending_symbol, add_held_key stamps it onto the new entry and clears it, and release_by_symbol
 * later finds that entry by symbol to send its key-up. is_key_held also answers for a code's
 * keypad twin, and the modifier tests build on it.
 */
#include "console/input/keyboard_held_keys.h"

#include <cstring>
#include <new>

#include "console/input/keyboard.h"

namespace voran {

std::uint32_t pending_symbol = 0;

namespace {

// Two parallel arrays with a count and a capacity; the capacity grows by one
// entry whenever a full list gains an entry. Only a few keys are ever held.
std::uint32_t* held_codes = nullptr;
std::uint32_t* held_symbols = nullptr;
std::size_t held_count = 0;
std::size_t held_capacity = 0;

// Grows both arrays by one entry. False when memory cannot be had: the key is
// then simply not recorded as held.
bool grow_by_one() {
  // Both new arrays are allocated before either old one is freed, so a failed allocation leaves
  // the list exactly as it was.
  std::size_t capacity = held_capacity + 1;
  auto* codes = new (std::nothrow) std::uint32_t[capacity];
  auto* symbols = new (std::nothrow) std::uint32_t[capacity];
  if (codes == nullptr || symbols == nullptr) {
    delete[] codes;
    delete[] symbols;
    return false;
  }
  if (held_count > 0) {
    std::memcpy(codes, held_codes, held_count * sizeof *codes);
    std::memcpy(symbols, held_symbols, held_count * sizeof *symbols);
  }
  delete[] held_codes;
  delete[] held_symbols;
  held_codes = codes;
  held_symbols = symbols;
  held_capacity = capacity;
  return true;
}

// Returns held_count when code is absent, which the callers use as the not-found mark.
std::size_t find(KeyCode code) {
  for (std::size_t i = 0; i < held_count; ++i) {
    if (held_codes[i] == code) return i;
  }
  return held_count;
}

}  // namespace

bool held_list_contains(KeyCode code) { return find(code) < held_count; }

void add_held_key(KeyCode code) {
  if (held_list_contains(code)) return;
  if (held_count == held_capacity && !grow_by_one()) return;
  held_codes[held_count] = code;
  held_symbols[held_count] = pending_symbol;
  ++held_count;
  // Cleared only after a real addition; a duplicate or a failed growth leaves the pending symbol
  // for the next entry to take.
  pending_symbol = 0;
}

void remove_held_key(KeyCode code) {
  std::size_t i = find(code);
  if (i == held_count) return;
  // Shifting the later entries up keeps the list in press order; the capacity is never reduced.
  for (; i + 1 < held_count; ++i) {
    held_codes[i] = held_codes[i + 1];
    held_symbols[i] = held_symbols[i + 1];
  }
  --held_count;
}

void toggle_held_key(KeyCode code) {
  if (held_list_contains(code)) {
    remove_held_key(code);
  } else {
    add_held_key(code);
  }
}

std::size_t held_key_count() { return held_count; }
KeyCode held_key_code(std::size_t index) { return held_codes[index]; }
std::uint32_t held_key_symbol(std::size_t index) { return held_symbols[index]; }

void clear_held_keys() {
  delete[] held_codes;
  delete[] held_symbols;
  held_codes = nullptr;
  held_symbols = nullptr;
  held_count = 0;
  held_capacity = 0;
  pending_symbol = 0;
}

int ctrl_held() { return is_key_held(key_code::left_ctrl) | is_key_held(key_code::right_ctrl); }
int alt_held() { return is_key_held(key_code::left_alt) | is_key_held(key_code::right_alt); }
int shift_held() { return is_key_held(key_code::left_shift) | is_key_held(key_code::right_shift); }
int caps_lock_on() { return is_key_held(key_code::caps_lock); }

namespace {

// The keypad key that counts as the same key as code, or 0.
KeyCode keypad_twin(KeyCode code) {
  switch (code) {
    case 13: return 100271;
    case 42: return 100268;
    case 43: return 100270;
    case 45: return 100269;
    case 46: return 100266;
    case 47: return 100267;
    default: break;
  }
  // Digit '5' (53) + 100208 gives 100261, the keypad symbol 261 plus the symbol base.
  if (code >= '0' && code <= '9') return code + 100208;
  // The scan byte picks the navigation twin: left arrow 0x4B00 gives 75 and so 200004, keypad 4.
  switch ((code >> 8) & 0xFF) {
    case 82: return 200000;
    case 79: return 200001;
    case 80: return 200002;
    case 81: return 200003;
    case 75: return 200004;
    case 76: return 200005;
    case 77: return 200006;
    case 71: return 200007;
    case 72: return 200008;
    case 73: return 200009;
    case 83: return 200010;
    default: return 0;
  }
}

}  // namespace

int is_key_held(KeyCode code) {
  if (held_list_contains(code)) return 1;
  KeyCode twin = keypad_twin(code);
  return twin != 0 && held_list_contains(twin) ? 1 : 0;
}

void release_by_symbol(std::uint32_t symbol) {
  // Only the first entry with this symbol is released per call.
  for (std::size_t i = 0; i < held_count; ++i) {
    if (held_symbols[i] == symbol) {
      key_up(held_codes[i]);
      return;
    }
  }
}

}  // namespace voran

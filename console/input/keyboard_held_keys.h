// keyboard_held_keys: the ordered list of held key codes, each with the native
// (SDL) symbol of the event that put it there, and the pending symbol that the
// next added entry takes. Lock keys and modes are in the list while they are on.
//
// Needs: keyboard_codes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/input/keyboard_codes.h"

namespace voran {

// Set by the event intake before it translates an event; the next entry added
// records it, and adding sets it back to 0.
extern std::uint32_t pending_symbol;

// True when code itself is in the list (no keypad twins).
bool held_list_contains(KeyCode code);

// Appends code with the pending symbol unless it is there already.
void add_held_key(KeyCode code);

// Removes the first entry with code; later entries move up.
void remove_held_key(KeyCode code);

// Removes code if it is in the list, else adds it.
void toggle_held_key(KeyCode code);

std::size_t held_key_count();
KeyCode held_key_code(std::size_t index);
std::uint32_t held_key_symbol(std::size_t index);

// Empties the list and frees its storage; pending symbol 0.
void clear_held_keys();

// Modifier and lock tests on the held keys, each 0 or 1.
int ctrl_held();
int alt_held();
int shift_held();
int caps_lock_on();

}  // namespace voran

// Hands each read to the X11 side unless a test installed a reader of its own.
#include "platform/key_state.h"

#include "platform/x11/x11_key_state.h"

namespace voran::platform {

namespace {

KeyStateReader override_reader = nullptr;

}  // namespace

std::int16_t get_key_state(int virtual_key) {
  if (override_reader != nullptr) return override_reader(virtual_key);
  return x11::key_state(virtual_key);
}

void set_key_state_reader(KeyStateReader reader) { override_reader = reader; }

void note_scroll_lock_press() { x11::note_scroll_lock_press(); }

}  // namespace voran::platform

// The lock keys and modifiers as the desktop has them: seeded at start-up and
// aligned once per event pass, since a lock may change while the window is
// not looking (another window had the focus).
#include "console/input/keyboard.h"
#include "console/input/keyboard_held_keys.h"
#include "platform/key_state.h"

namespace voran {

namespace {

bool toggled(int virtual_key) { return (platform::get_key_state(virtual_key) & 1) != 0; }
bool down(int virtual_key) { return platform::get_key_state(virtual_key) < 0; }

// Caps and Num Lock go through key_down and key_up, as if pressed.
void align_lock(int virtual_key, KeyCode code, std::uint32_t symbol) {
  if (toggled(virtual_key) == (is_key_held(code) != 0)) return;
  pending_symbol = symbol;
  if (is_key_held(code)) {
    key_up(code);
  } else {
    key_down(code);
  }
  update_key_flags();
}

}  // namespace

void seed_key_state() {
  if (toggled(platform::vk_scroll)) add_held_key(key_code::scroll_lock_on);
  struct Modifier {
    int virtual_key;
    KeyCode code;
    std::uint32_t symbol;
  };
  static constexpr Modifier modifiers[] = {
      {platform::vk_scroll, key_code::scroll_lock_key, key_symbol::scroll_lock},
      {platform::vk_lshift, key_code::left_shift, key_symbol::left_shift},
      {platform::vk_rshift, key_code::right_shift, key_symbol::right_shift},
      {platform::vk_lcontrol, key_code::left_ctrl, key_symbol::left_ctrl},
      {platform::vk_rcontrol, key_code::right_ctrl, key_symbol::right_ctrl},
      {platform::vk_lmenu, key_code::left_alt, key_symbol::left_alt},
      {platform::vk_rmenu, key_code::right_alt, key_symbol::right_alt},
  };
  for (const Modifier& m : modifiers) {
    if (down(m.virtual_key)) {
      pending_symbol = m.symbol;
      key_down(m.code);
    }
  }
  if (toggled(platform::vk_capital)) {
    pending_symbol = key_symbol::caps_lock;
    key_down(key_code::caps_lock);
  }
  if (toggled(platform::vk_numlock)) {
    pending_symbol = key_symbol::num_lock;
    key_down(key_code::num_lock);
  }
}

void sync_lock_keys() {
  if (toggled(platform::vk_scroll) != (is_key_held(key_code::scroll_lock_on) != 0)) {
    toggle_held_key(key_code::scroll_lock_on);
    update_key_flags();
  }
  align_lock(platform::vk_capital, key_code::caps_lock, key_symbol::caps_lock);
  align_lock(platform::vk_numlock, key_code::num_lock, key_symbol::num_lock);
}

}  // namespace voran

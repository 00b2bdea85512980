// The three keyboard flag bytes of low memory, recomputed whole from the held
// keys so that a reader never sees a half-updated byte.
#include <initializer_list>

#include "console/input/keyboard.h"
#include "console/input/keyboard_held_keys.h"
#include "console/runtime/low_memory.h"

namespace voran {

namespace {

std::uint8_t bits(std::initializer_list<int> held) {
  std::uint8_t byte = 0;
  int bit = 0;
  for (int h : held) byte |= static_cast<std::uint8_t>((h ? 1 : 0) << bit++);
  return byte;
}

}  // namespace

void update_key_flags() {
  using namespace key_code;
  std::uint8_t flags_1 = bits({is_key_held(right_shift), is_key_held(left_shift), ctrl_held(), alt_held(),
                               is_key_held(scroll_lock_on), is_key_held(num_lock), is_key_held(caps_lock),
                               is_key_held(insert_mode_on)});
  std::uint8_t flags_2 = bits({is_key_held(left_ctrl), is_key_held(left_alt), is_key_held(sys_req),
                               is_key_held(pause), is_key_held(scroll_lock_key), 0, 0, is_key_held(insert)});
  std::uint8_t flags_3 = bits({is_key_held(right_ctrl), is_key_held(right_alt), 0, 0, 1, 0, 0, 0});
  low_memory_byte(keyboard_flags_1).store(flags_1, std::memory_order_relaxed);
  low_memory_byte(keyboard_flags_2).store(flags_2, std::memory_order_relaxed);
  low_memory_byte(keyboard_flags_3).store(flags_3, std::memory_order_relaxed);
}

}  // namespace voran

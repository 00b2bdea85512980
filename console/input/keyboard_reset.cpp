// The keyboard's state before start-up, restored in one call.
#include "console/input/keyboard.h"
#include "console/input/keyboard_held_keys.h"
#include "console/input/keyboard_internal.h"
#include "console/runtime/low_memory.h"

namespace voran {

void reset_keyboard_state() {
  clear_held_keys();
  reset_translation_state();
  reset_event_state();
  reset_hook_state();
  set_input_method_message_handler(nullptr);
  low_memory_byte(keyboard_flags_1).store(0);
  low_memory_byte(keyboard_flags_2).store(0);
  low_memory_byte(keyboard_flags_3).store(0);
}

}  // namespace voran

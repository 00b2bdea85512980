// The keyboard message hook: Break, Pause and the media keys, which SDL does
// not report usefully, and dead keys, composed here with the dead-key table.
#include "console/input/dead_keys.h"
#include "console/input/keyboard.h"
#include "console/input/keyboard_internal.h"
#include "platform/keyboard_hook.h"

namespace voran {

namespace {

InputMethodMessageHandler input_method_handler = nullptr;

bool dead_key_pending = false;
std::uint32_t pending_dead_character = 0;

void deliver(std::uint32_t character) {
  key_down_unicode(character);
  key_up_unicode(character);
}

// The key code of a virtual key that the hook handles itself; 0 for the
// volume keys (consumed, no code); -1 for every other key.
long long hooked_key_code(std::uint64_t virtual_key) {
  switch (virtual_key) {
    case platform::vk_cancel: return key_code::break_key;
    case platform::vk_pause: return key_code::pause;
    case platform::vk_volume_mute:
    case platform::vk_volume_down:
    case platform::vk_volume_up: return 0;
    case platform::vk_media_next_track: return key_code::next_track;
    case platform::vk_media_prev_track: return key_code::previous_track;
    case platform::vk_media_stop: return key_code::stop_media;
    case platform::vk_media_play_pause: return key_code::play_pause;
    default: return -1;
  }
}

}  // namespace

void reset_hook_state() {
  dead_key_pending = false;
  pending_dead_character = 0;
}

void set_input_method_message_handler(InputMethodMessageHandler handler) { input_method_handler = handler; }

bool keyboard_message_hook(platform::WindowMessage& message) {
  if (input_method_handler != nullptr && input_method_handler(message)) return true;

  switch (message.message) {
    case platform::wm_keydown: {
      long long code = hooked_key_code(message.w_param);
      if (code > 0) key_down(static_cast<KeyCode>(code));
      if (code >= 0) return true;
      // The key after a dead key arrives as its character alone: the window
      // never sees its key-down.
      bool was_pending = dead_key_pending;
      platform::translate_message(message);
      return was_pending;
    }
    case platform::wm_keyup: {
      long long code = hooked_key_code(message.w_param);
      if (code > 0) key_up(static_cast<KeyCode>(code));
      return code >= 0;
    }
    case platform::wm_deadchar: {
      auto dead = static_cast<std::uint32_t>(message.w_param);
      if (dead_key_pending) {
        // Two dead keys in a row type both accents.
        deliver(pending_dead_character);
        deliver(dead);
        dead_key_pending = false;
      } else {
        dead_key_pending = true;
        pending_dead_character = dead;
      }
      return true;
    }
    case platform::wm_char: {
      if (!dead_key_pending) return false;
      dead_key_pending = false;
      auto ch = static_cast<std::uint32_t>(message.w_param);
      if (ch == 32) {
        deliver(pending_dead_character);
      } else if (auto composed = compose_dead_key(pending_dead_character, ch)) {
        deliver(*composed);
      } else {
        deliver(pending_dead_character);
        deliver(ch);
      }
      return true;
    }
    default:
      return false;
  }
}

void install_keyboard_hook() { platform::install_window_hook(keyboard_message_hook); }

}  // namespace voran

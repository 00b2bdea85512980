// The hook procedure and the messages that translate_message posts; the X11
// side feeds key messages in through dispatch_window_message.
#include "platform/keyboard_hook.h"

#include <deque>

#include "platform/x11/x11_keyboard_hook.h"

namespace voran::platform {

namespace {

WindowProcedure hook_procedure = nullptr;
std::deque<WindowMessage> posted_messages;

}  // namespace

bool install_window_hook(WindowProcedure procedure) {
  hook_procedure = procedure;
  return x11::install_key_hook();
}

bool dispatch_window_message(WindowMessage message) {
  bool consumed = hook_procedure != nullptr && hook_procedure(message);
  while (!posted_messages.empty()) {
    WindowMessage posted = posted_messages.front();
    posted_messages.pop_front();
    if (hook_procedure != nullptr) hook_procedure(posted);
  }
  return consumed;
}

void translate_message(const WindowMessage& message) {
  if (message.message != wm_keydown) return;
  WindowMessage posted;
  if (message.dead_key) {
    posted.message = wm_deadchar;
  } else if (message.character != 0) {
    posted.message = wm_char;
  } else {
    return;
  }
  posted.w_param = message.character;
  posted.l_param = message.l_param;
  posted_messages.push_back(posted);
}

}  // namespace voran::platform

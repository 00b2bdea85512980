// ime_messages: the input-method side of the keyboard message hook. While the
// input-method library is valid it turns the window's input-method messages
// into composition events (reading the input context for the strings), sets
// the keyboard's composition state, and hides the input method's own windows.
//
// Needs: input_method (the input-method library), keyboard (composition state
// and the hook's extension point), platform/ime_manager,
// platform/keyboard_hook.
#pragma once

#include <cstdint>

namespace voran {

// One window message; true when it is consumed. The lparam of a
// WM_IME_SETCONTEXT message is changed before the message passes on.
bool handle_input_method_message(std::uint32_t message, std::uint64_t wparam, std::int64_t& lparam);

// Start-up: the keyboard message hook offers its messages to the handler.
void install_input_method_messages();

// Hands the messages that the input context has sent to the window's
// procedure, in order; on this desktop they do not come through the window
// system. Main thread.
void deliver_input_method_messages();

}  // namespace voran

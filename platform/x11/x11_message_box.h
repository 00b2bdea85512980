// x11_message_box: the X11 dialog behind message_box. Opens a display
// connection of its own for each box and closes it afterwards.
//
// Needs: message_box (buttons and answers), Xlib.
#pragma once

#include <optional>
#include <string>

#include "platform/message_box.h"

namespace voran::platform {

// The answer, or nothing when no X display can be opened.
std::optional<BoxResult> x11_message_box(const std::string& title, const std::string& text, BoxButtons buttons,
                                         bool system_modal);

}  // namespace voran::platform

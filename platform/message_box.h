// message_box: a modal message box with OK or Yes/No buttons, the stand-in for
// the system's message box. It blocks the calling thread only: the box runs on
// a display connection of its own, so the main thread keeps presenting.
// Without a display it writes the title and text to standard error.
//
// Needs: platform/x11/x11_message_box (the X side; optional at run time).
#pragma once

#include <string>

namespace voran::platform {

enum class BoxButtons { ok, yes_no };
enum class BoxResult { ok, yes, no, failed };

// Shows text (lines split at line feeds) under title and waits for an answer.
// system_modal keeps the box above every other window. failed: no box could
// be shown (the text went to standard error instead).
BoxResult message_box(const std::string& title, const std::string& text, BoxButtons buttons, bool system_modal);

}  // namespace voran::platform

// keyboard_internal: the start state of each piece of the keyboard, so that
// reset_keyboard_state can put all of them back. Not for use outside the
// keyboard's own files.
//
// Needs: nothing.
#pragma once

namespace voran {

void reset_translation_state();  // from_unicode
void reset_event_state();        // Alt-code entry, composition state
void reset_hook_state();         // dead key, input-method handler

}  // namespace voran

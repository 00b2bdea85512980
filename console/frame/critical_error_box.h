// critical_error_box: the message box of a critical run-time error. The
// runtime raises the error and ends the process; the frame, which owns the
// window, shows the box in between.
//
// Needs: console/runtime/errors, platform/message_box.
#pragma once

namespace voran {

// From now on a critical error shows its text under its title in a
// system-modal box with an OK button before the process ends.
void install_critical_error_box();

}  // namespace voran

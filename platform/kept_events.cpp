// Hands both calls to the X11 backend, which does nothing without an X
// display (the headless fallback).
#include "platform/kept_events.h"

#include "platform/x11/x11_kept_events.h"

namespace voran::platform {

void begin_keeping_window_events() { x11::begin_keeping_events(); }

void end_keeping_window_events() { x11::end_keeping_events(); }

}  // namespace voran::platform

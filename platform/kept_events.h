// kept_events: input that arrives while the window's video mode changes.
//
// Setting a video mode can throw away the window system's events that have
// been received but not yet read (SDL 1.2 on X11 ends a mode change by
// synchronising with the server and discarding its event queue): a key or a
// close request sent just then would be lost. Between the two calls below the
// window's key, button and close events are held aside as they arrive and
// then put back at the head of the event queue, in their order, where the
// next event pass reads them. Without an X display both calls do nothing.
//
// Needs: the X11 backend (x11/x11_kept_events).
#pragma once

namespace voran::platform {

// Main thread, right before the mode change.
void begin_keeping_window_events();
// Main thread, right after it: the held events are queued again.
void end_keeping_window_events();

}  // namespace voran::platform

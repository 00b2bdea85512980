// x11_kept_events: the X11 side of kept_events. While keeping, the key,
// button and close events of SDL's display are taken where Xlib converts them
// and held; at the end they go back to the head of its queue, in order.
//
// Needs: SDL (the window's display), Xlib.
#pragma once

namespace voran::platform::x11 {

// Nothing happens without an X11 display.
void begin_keeping_events();
void end_keeping_events();

}  // namespace voran::platform::x11

// window_centring: where a window goes so that its drawing area is centred on
// the desktop, given the frame the window manager draws around it.
//
// Needs: platform/window_placement (rectangles).
#pragma once

#include <cstdint>

#include "platform/window_placement.h"

namespace voran {

struct WindowPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The frame's width is split evenly between the sides; the rest of its height
// is the title bar above. Returns the top left corner for the whole window.
// All quotients are truncated toward zero.
WindowPoint centred_window_position(const platform::Rect& desktop, const platform::Rect& window,
                                    const platform::Rect& client, std::int32_t content_width,
                                    std::int32_t content_height);

}  // namespace voran

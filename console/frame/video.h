// video: the window surface of the current video mode, as present_frame uses
// it. Frames are drawn in the pages' colour layout, straight into the surface
// when it has that layout, else into a conversion buffer that is copied over
// channel by channel when the frame is shown. Main thread only.
//
// Needs: SDL video, frame_target, ime_overlay, platform/window_placement (the
// window handle), platform/kept_events.
#pragma once

#include <cstdint>

#include "console/frame/frame_target.h"
#include "platform/window_placement.h"

namespace voran {

// Sets a video mode of this size, windowed or full screen (32 bits, a plain
// software surface). When SDL refuses, the previous window and surface stay
// and false is returned; a later call tries again.
bool set_video_mode(std::int32_t width, std::int32_t height, bool full_screen);

// The current mode: 0 x 0 before the first one is set.
std::int32_t video_width();
std::int32_t video_height();
bool video_full_screen();

// Starts a frame: the target to draw into, empty when there is no surface.
FrameTarget begin_frame();

// Ends a frame: converts the colours if needed, lays the input-method overlay
// over the top right corner and updates the whole window. Returns whether a
// composition is shown.
bool show_frame();

// Ends a frame that is not to be shown (nothing changed).
void end_frame_unshown();

// The window handle, read once after the first video mode was set.
const platform::NativeWindow& window_handle();

// Forgets the surface and mode (the window itself stays with SDL). For tests.
void reset_video();

}  // namespace voran

// present: one frame of the display image into the program's window, about
// every 32 ms on the main thread. Sizes the window (or a full-screen mode) to
// the display image, draws the image into it (a text screen through its
// glyphs) and updates the window; also serves Alt+Enter and full-screen
// requests.
//
// Needs: image, present_pause, shared_words, fullscreen, draw_page,
// draw_text_screen, video, platform/sleep, SDL.
#pragma once

#include <cstdint>

namespace voran {

// Main thread: presents the display image (raises no errors).
void present_frame();

// The number of present_frame calls so far (its blink and cursor phases).
std::uint32_t frame_counter();

}  // namespace voran

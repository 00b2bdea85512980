// present_pause: the handshake between a screen change on the program thread
// and the presenting step on the main thread. The changer asks (1) and waits
// for the acknowledgement (2) before it touches the screen; the presenter
// acknowledges at the start and end of every frame and draws nothing while the
// word is not 0.
//
// Needs: shared_words (main_loop_running), platform/sleep.
#pragma once

#include <atomic>
#include <cstdint>

namespace voran {

extern std::atomic<std::int32_t> present_pause;  // 0 none, 1 requested, 2 acknowledged

// Program thread: pause the presenter when it runs (automatic presentation on
// and the main loop started); returns whether a pause was taken. The wait
// also ends, without a pause, once the stop flag is set.
bool begin_screen_change();
// Program thread: release a pause taken by begin_screen_change.
void end_screen_change(bool paused);

// Main thread: turn a request into an acknowledgement (and yield).
void acknowledge_present_pause();

}  // namespace voran

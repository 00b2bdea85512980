// main_thread_calls: window calls of the program thread, made on the main
// thread. SDL 1.2's window functions and the window system's connection
// belong to the thread that sets the video mode and reads the events: a call
// from the program thread could run into a mode change, and could read the
// keyboard's events off the connection where the keyboard hook does not see
// them (Break would then arrive as Pause). So the program thread hands such a
// call to the main loop, which makes it between two of its cycles.
//
// Needs: shared_words (stop flag, main loop running).
#pragma once

#include <functional>

namespace voran {

// Program thread: has call made on the main thread and waits until it has
// been. While the main loop does not run (start-up, programs and tests
// without the frame's threads) the call is made at once on the calling
// thread. When the process is ending (the stop flag) the wait ends without
// the call, and the result is false.
bool call_on_main_thread(const std::function<void()>& call);

// Main thread, once per cycle: makes the call that waits, if there is one.
void make_main_thread_calls();

}  // namespace voran

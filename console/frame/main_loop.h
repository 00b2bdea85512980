// main_loop: the main thread's loop after start-up. Each cycle sleeps 15 ms
// and 1 ms, keeps the clock, makes the program thread's window calls, and
// alternately presents the display image or takes the window's events (keys
// to the keyboard translation, input-method events to the composition
// overlay, the close button to the end path). The end path stops the other
// threads and ends the process with status 0.
//
// Needs: SDL events, clock, present, keyboard, ime_overlay,
// threads, arrow_cursor, shared_words, main_thread_calls, platform/sleep.
#pragma once

namespace voran {

// Runs the loop until the process ends; never returns.
[[noreturn]] void run_main_loop();

// Sets the stop flag, waits for the program and timer threads, and ends the
// process with status 0 (through exit, so that SDL_ttf and SDL shut down).
[[noreturn]] void take_end_path();

}  // namespace voran

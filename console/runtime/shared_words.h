// shared_words: the plain words through which the main, program and timer
// threads coordinate. Each is written by one side and polled by the other with
// short sleeps; no lock is ever taken, so every word is an atomic.
//
// Needs: nothing.
#pragma once

#include <atomic>
#include <cstdint>

namespace voran {

// Process control.
extern std::atomic<std::uint8_t> stop_request;      // any thread -> main loop: end the process
extern std::atomic<std::uint8_t> stop_flag;         // main thread -> others: the process is ending
extern std::atomic<std::int32_t> event_flag;        // run the statement check after this statement
extern std::atomic<std::uint32_t> finished_threads; // bit 1 program thread parked, bit 2 timer thread done
extern std::atomic<std::uint8_t> pause_bits;        // bit 1: paused from the keyboard
extern std::atomic<std::int32_t> main_loop_pause;   // 0 none, 1 requested, 2 granted
extern std::atomic<std::int32_t> timer_pause;       // 0 none, 1 requested, 2 granted
extern std::atomic<std::int32_t> child_program_wait;
extern std::atomic<std::int32_t> main_loop_running; // 1 once the presentation loop runs
extern std::atomic<std::int32_t> key_repeat_on;
extern std::atomic<std::int32_t> exit_watch;        // on: closing and Break are only recorded
extern std::atomic<std::uint32_t> exit_request;     // bit 1 window closed, bit 2 Break
extern std::atomic<std::int32_t> key_pressed;       // set on every key going down

// Presentation.
extern std::atomic<std::int32_t> automatic_presentation;  // 1 on, 0 off, -1 once more then off
extern std::atomic<std::int32_t> fullscreen_request;      // -1 none, 0 windowed, 1 full, 2 full 4:3
extern std::atomic<std::int32_t> fullscreen_toggle_count; // Alt+Enter presses not yet taken
extern std::atomic<std::int32_t> pointer_managed;         // the script showed or hid the pointer
extern std::atomic<std::int32_t> previous_frame_mark;     // the window holds the last frame
extern std::atomic<std::int32_t> fullscreen_state;        // 0 windowed, 1 full, 2 full 4:3

}  // namespace voran

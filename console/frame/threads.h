// threads: the program thread, which runs the program entry (the script) on
// a processor set to 64-bit extended precision with the arithmetic-trap
// handler installed, and the timer thread; the end of the program thread from
// within.
//
// Needs: SDL threads, timer, shared_words, arithmetic_trap, closing_prompt,
// platform/sleep.
#pragma once

namespace voran {

using ProgramEntry = void (*)();

// Start-up: creates the thread. On failure writes "Unable to create thread:
// %s\n" to the standard error stream and returns false.
bool start_program_thread(ProgramEntry entry);
bool start_timer_thread();

// End path: waits until the program thread has ended.
void wait_for_program_thread();

// Sets the x87 precision control to 64-bit extended (the calling thread).
void set_extended_precision();

// The script's normal end (program thread): asks the main loop to end the
// process, then stops the script.
[[noreturn]] void end_program();

// Ends the program thread for good once the main thread has set the stop
// flag; never returns into the script.
[[noreturn]] void stop_script();

}  // namespace voran

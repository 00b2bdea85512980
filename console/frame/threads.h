// threads: the program thread, which runs the program entry (the script) on
// a processor set to 64-bit extended precision with the arithmetic-trap
// handler installed, and the timer thread; the end of the program thread from
// within (stop_script, in program.h).
//
// Needs: SDL threads, timer, shared_words, statement check, the closing prompt.
#pragma once

#include "console/frame/program.h"

namespace voran {

// Start-up: creates the thread. On failure writes "Unable to create thread:
// %s\n" to the standard error stream and returns false.
bool start_program_thread(ProgramEntry entry);
bool start_timer_thread();

// End path: waits until the program thread has ended.
void wait_for_program_thread();

// Sets the x87 precision control to 64-bit extended (the calling thread).
void set_extended_precision();

// A script that runs past its last statement: "Press any key to continue" on
// the last row, then the end of the program once a key arrives.
[[noreturn]] void end_program_with_prompt();

}  // namespace voran

// closing_prompt: the end of a script that runs past its last statement:
// "Press any key to continue" on the last row, then the end of the program
// once a key arrives.
//
// Needs: screen, image, print, key_buffer, shared_words, threads
// (stop_script), platform/sleep.
#pragma once

namespace voran {

[[noreturn]] void end_program_with_prompt();

}  // namespace voran

// program: the process frame. Start-up in a fixed order, the three threads
// (main, program, timer) and their hand-overs, the main loop that keeps the
// clock, takes window events and presents the screen, and the orderly end of
// the process; the statement check that the script runs after a statement
// while the event flag is set, and its error report.
//
// The frame runs a program entry it is given on the program thread, so the
// calculator's script and small test programs run on the same frame.
//
// Needs: SDL, SDL_ttf, the console tables (images, fonts, keyboard, input
// method), window presentation, errors, platform (module path, message box,
// window placement, sleep).
#pragma once

#include <cstdint>
#include <string>

namespace voran {

using ProgramEntry = void (*)();

// The process's main function. Returns only when a thread cannot be created
// (0); in every other case it ends the process itself: 100 when SDL cannot
// start, 7000 when SDL_ttf cannot, 601 and 602 when the input-method overlay
// or library cannot be set up, 0 for every normal end.
int process_main(int argc, char** argv, ProgramEntry entry);

// The script's normal end (program thread): asks the main loop to end the
// process, then stops the script.
[[noreturn]] void end_program();

// Ends the program thread for good once the main thread has set the stop
// flag; never returns into the script.
[[noreturn]] void stop_script();

// Run by the script after a statement whenever the event flag is set: holds
// the script while paused, stops it when the stop flag is set, and reports a
// pending error with the statement's step number.
void statement_check(std::uint32_t step);

// The message box of the statement check for the pending error.
void report_error(std::uint32_t step);

// Makes an arithmetic trap raise the critical error 11 ("Division by zero").
void install_arithmetic_trap_handler();

// The value of an environment variable, empty when it is not set.
std::string environment_value(const std::string& name);

// The program's arguments after its name, joined with one blank.
extern std::string command_line_text;

}  // namespace voran

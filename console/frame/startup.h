// startup: the process's main function. Start-up in its fixed order (tables,
// working folder, SDL and SDL_ttf, clock, keyboard and input method, window
// icon and title, the text screen), then the program and timer threads, then
// the main loop on this thread.
//
// The frame runs a program entry it is given on the program thread, so the
// calculator's script and small test programs run on the same frame.
//
// Needs: SDL, SDL_ttf; the console's tables and state to reset (image_table,
// screen, font_table, glyphs, text_cursor, key_buffer, low_memory,
// shared_words); the frame's clock, timer, threads, main_loop, command_line,
// working_folder, fullscreen, window_icon, arrow_cursor, ime_overlay,
// keyboard and critical_error_box; platform/window_placement.
#pragma once

#include "console/frame/threads.h"

namespace voran {

// Returns only when a thread cannot be created (0); in every other case it
// ends the process itself: 100 when SDL cannot start, 7000 when SDL_ttf
// cannot, 601 and 602 when the input-method overlay or library cannot be set
// up, 0 for every normal end.
int process_main(int argc, char** argv, ProgramEntry entry);

}  // namespace voran

// line_input: the prompted line editor through which the user types numbers.
//
// The caller places the cursor and prints its prompt, enters its variables in
// the variable list and calls read_line_input. The editor echoes each key at
// the write image's cursor, re-reads the whole typed text after every change
// and takes back at once a key that makes it unreadable (a full redraw over a
// snapshot of the page), so the line always shows a number, or the beginning
// of one, and the variable already holds its value. Enter ends the input.
// While it waits for keys it blinks a cursor bar on graphics pages.
//
// Needs: number_reader, key_buffer (poll_key), image and screen (copies and
// current images), print (echo), pixels (the cursor bar), font_table (cell size),
// shared_words (stop flag, automatic presentation), errors, platform/sleep,
// SDL (ticks).
#pragma once

#include <cstdint>

namespace voran {

// Enters variable index (1-based) of the list: its storage and type code
// (type_single, type_double, type_extended of number_reader.h).
void set_input_variable(std::int32_t index, void* storage, std::uint32_t type);

// Reads count variables from one typed line; with line_end 1 the line is
// ended after Enter. Returns after Enter, at once when a run-time error is
// pending, and at once when the stop flag is set while it waits for a key.
void read_line_input(std::int32_t count, std::int32_t line_end);

// The millisecond tick count that the cursor bar blinks by: shown while bit 9
// is clear. SDL's ticks unless a test installs a clock of its own (nullptr:
// SDL's again).
using TickClock = std::uint32_t (*)();
void set_line_input_clock(TickClock clock);

}  // namespace voran

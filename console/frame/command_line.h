// command_line: the program's arguments as one text. The calculator does not
// use it.
//
// Needs: nothing.
#pragma once

#include <string>

namespace voran {

// Arguments 1 to count - 1 joined with one blank between them; empty when
// there are none.
std::string join_arguments(int argument_count, char** arguments);

// The program's arguments after its name, joined with one blank (set at
// start-up).
extern std::string command_line_text;

}  // namespace voran

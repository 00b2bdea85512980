// command_line: the program's arguments as one text (command_line_text lives
// in program.h). The calculator does not use it.
#pragma once

#include <string>

namespace voran {

// Arguments 1 to count - 1 joined with one blank between them; empty when
// there are none.
std::string join_arguments(int argument_count, char** arguments);

}  // namespace voran

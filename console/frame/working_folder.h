// working_folder: the process starts in the folder of its own program file.
//
// Needs: platform/module_path.
#pragma once

#include <string>

namespace voran {

// The folder part of a program path. Scanning back from the end, the first
// "\", "/" or ":" ends it: a backslash or slash is dropped, a colon kept (so
// "C:" stays). A path with none of them is returned whole.
std::string program_folder(const std::string& path);

// Makes the program file's folder the working folder; a failure is ignored.
void enter_program_folder();

}  // namespace voran

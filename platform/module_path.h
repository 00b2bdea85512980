// module_path: the full path of the running program's own file.
//
// Needs: the process file system (/proc/self/exe).
#pragma once

#include <string>

namespace voran::platform {

// The program file's path, or an empty text when it cannot be read.
std::string module_path();

// Makes folder the process's working folder; false when that fails.
bool change_working_folder(const std::string& folder);

}  // namespace voran::platform

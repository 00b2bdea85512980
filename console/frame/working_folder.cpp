/*
 * Finds the program file's folder and makes it the working folder.
 */
#include "console/frame/working_folder.h"

#include "platform/module_path.h"

namespace voran {

std::string program_folder(const std::string& path) {
  std::size_t end = path.find_last_of("\\/:");
  if (end == std::string::npos) return path;
  // "C:/x/a.exe" gives "C:/x"; "C:a.exe" gives "C:".
  return path.substr(0, path[end] == ':' ? end + 1 : end);
}

void enter_program_folder() { platform::change_working_folder(program_folder(platform::module_path())); }

}  // namespace voran

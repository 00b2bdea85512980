#include "platform/module_path.h"

#include <unistd.h>

#include <vector>

namespace voran::platform {

std::string module_path() {
  // 64 KiB is room for any path the system can hand out.
  std::vector<char> buffer(65536);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

bool change_working_folder(const std::string& folder) { return chdir(folder.c_str()) == 0; }

}  // namespace voran::platform

#include "platform/windows_path.h"

#include <algorithm>

namespace voran::platform {

std::string native_path(const std::string& windows_path) {
  std::string path = windows_path;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace voran::platform

#include "platform/internal_fault.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace voran::platform {

void internal_fault(const char* what) {
  // write(2) directly: no stdio lock, which the faulty thread may hold.
  const std::string line = std::string("voran: internal fault: ") + what + "\n";
  const char* bytes = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, bytes, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      break;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  std::abort();
}

}  // namespace voran::platform

#include "platform/message_box.h"

#include <unistd.h>

#include <cerrno>

#include "platform/x11/x11_message_box.h"

namespace voran::platform {

namespace {

// write(2) directly: no stdio lock, so this works from any thread, even one
// that was interrupted inside stdio.
void write_to_standard_error(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

BoxResult message_box(const std::string& title, const std::string& text, BoxButtons buttons, bool system_modal) {
  if (auto answer = x11_message_box(title, text, buttons, system_modal)) return *answer;
  write_to_standard_error(title + "\n" + text + "\n");
  return BoxResult::failed;
}

}  // namespace voran::platform

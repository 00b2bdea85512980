#include "platform/sleep.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace voran::platform {

void sleep_ms(std::uint32_t milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec request{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&request, &request) == -1 && errno == EINTR) {
  }
}

}  // namespace voran::platform

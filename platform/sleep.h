// sleep: the console's millisecond sleep (a plain sleep of the given time; 0
// yields the processor).
//
// Needs: POSIX (nanosleep, sched_yield).
#pragma once

#include <cstdint>

namespace voran::platform {

void sleep_ms(std::uint32_t milliseconds);

}  // namespace voran::platform

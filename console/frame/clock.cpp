#include "console/frame/clock.h"

#include <SDL.h>

#include <ctime>

#include "console/runtime/low_memory.h"

namespace voran {

std::atomic<std::uint32_t> clock_start_ticks{0};
std::atomic<std::uint32_t> clock_start_ms{0};
std::atomic<std::uint32_t> clock_ms{0};

std::uint32_t clock_ms_from_ticks(std::uint32_t ticks, std::uint32_t start_ticks, std::uint32_t start_ms) {
  return (ticks - start_ticks + start_ms) % milliseconds_per_day;
}

std::uint32_t tick_count_from_ms(std::uint32_t milliseconds) {
  const double ticks_per_ms = 0.0182;
  return static_cast<std::uint32_t>(static_cast<double>(milliseconds) * ticks_per_ms);
}

void store_tick_count(std::uint32_t ticks) {
  low_memory_byte(clock_tick_count).store(static_cast<std::uint8_t>(ticks));
  low_memory_byte(clock_tick_count + 1).store(static_cast<std::uint8_t>(ticks >> 8));
  low_memory_byte(clock_tick_count + 2).store(static_cast<std::uint8_t>(ticks >> 16));
}

void start_clock() {
  // Spin until the calendar second changes, so that the start falls at the
  // beginning of a second and the milliseconds count from there.
  std::time_t first = std::time(nullptr);
  std::time_t now = 0;
  if (first != static_cast<std::time_t>(-1)) {
    do {
      now = std::time(nullptr);
    } while (now == first);
  }
  clock_start_ticks.store(SDL_GetTicks());
  std::tm local{};
  std::uint32_t start = 0;
  if (localtime_r(&now, &local) != nullptr) {
    start = static_cast<std::uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000);
  }
  clock_start_ms.store(start);
}

void update_clock() {
  std::uint32_t now = clock_ms_from_ticks(SDL_GetTicks(), clock_start_ticks.load(), clock_start_ms.load());
  clock_ms.store(now);
  store_tick_count(tick_count_from_ms(now));
}

}  // namespace voran

// clock: the console's time of day and the PC timer tick count.
//
// The start values are fixed once at start-up, at the beginning of a calendar
// second; the main loop recomputes the milliseconds since local midnight every
// cycle and keeps the tick count (18.2 per second, like the PC timer it
// imitates) in low memory at 0x46C..0x46E, least significant byte first.
//
// Needs: SDL ticks, low_memory.
#pragma once

#include <atomic>
#include <cstdint>

namespace voran {

inline constexpr std::uint32_t milliseconds_per_day = 86400000;

extern std::atomic<std::uint32_t> clock_start_ticks;  // SDL ticks at the start second
extern std::atomic<std::uint32_t> clock_start_ms;     // that second, in ms since local midnight
extern std::atomic<std::uint32_t> clock_ms;           // ms since local midnight, kept by the main loop

// (ticks - start_ticks + start_ms) modulo one day, in unsigned 32-bit arithmetic.
std::uint32_t clock_ms_from_ticks(std::uint32_t ticks, std::uint32_t start_ticks, std::uint32_t start_ms);

// Timer ticks since midnight: ms x 0.0182 (a 64-bit float), truncated.
std::uint32_t tick_count_from_ms(std::uint32_t milliseconds);

// Writes the low three bytes of a tick count to low memory.
void store_tick_count(std::uint32_t ticks);

// Start-up: waits for the next calendar second and fixes the start values.
void start_clock();

// Main loop: recomputes clock_ms and the tick count in low memory.
void update_clock();

}  // namespace voran

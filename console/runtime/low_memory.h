// low_memory: the 1280-byte image of PC low memory (offsets 0x000 to 0x4FF).
// The keyboard owns its flag bytes and the KeyBuffer ring; the main loop
// writes the clock tick count. Zero until start-up.
//
// Needs: nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace voran {

inline constexpr std::size_t low_memory_size = 0x500;

inline constexpr std::size_t keyboard_flags_1 = 0x417;
inline constexpr std::size_t keyboard_flags_2 = 0x418;
inline constexpr std::size_t key_buffer_head = 0x41A;   // 2 bytes, low byte used
inline constexpr std::size_t key_buffer_tail = 0x41C;   // 2 bytes, low byte used
inline constexpr std::size_t key_buffer_slots = 0x41E;  // 16 slots of 2 bytes
inline constexpr std::size_t clock_tick_count = 0x46C;  // 3 bytes, least significant first
inline constexpr std::size_t keyboard_flags_3 = 0x496;

alignas(64) extern std::uint8_t low_memory[low_memory_size];

// The byte at offset as an atomic, for the words that two threads share.
inline std::atomic_ref<std::uint8_t> low_memory_byte(std::size_t offset) {
  return std::atomic_ref<std::uint8_t>(low_memory[offset]);
}

}  // namespace voran

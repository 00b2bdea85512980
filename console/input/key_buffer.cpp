#include "console/input/key_buffer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "console/runtime/errors.h"
#include "console/runtime/low_memory.h"
#include "platform/sleep.h"

namespace voran {

namespace {

constexpr std::size_t slot_base = 0x400;  // head and tail are offsets from here
constexpr std::uint8_t first_slot = 30;
constexpr std::uint8_t last_slot = 60;

// The slot after p; never yields an intermediate 62, and stays inside the ring
// even from a value start-up has not set.
std::uint8_t next_slot(std::uint8_t p) { return p >= last_slot ? first_slot : static_cast<std::uint8_t>(p + 2); }

bool ring_empty() {
  return low_memory_byte(key_buffer_head).load(std::memory_order_acquire) ==
         low_memory_byte(key_buffer_tail).load(std::memory_order_acquire);
}

// The consumer's sleep until the producer adds a keystroke.
std::mutex waiting;
std::condition_variable keystroke_added;

}  // namespace

void reset_key_buffer() {
  low_memory_byte(key_buffer_head).store(first_slot, std::memory_order_release);
  low_memory_byte(key_buffer_head + 1).store(0, std::memory_order_relaxed);
  low_memory_byte(key_buffer_tail).store(first_slot, std::memory_order_release);
  low_memory_byte(key_buffer_tail + 1).store(0, std::memory_order_relaxed);
}

void append_keystroke(std::uint8_t character, std::uint8_t scan) {
  // Only this side writes the tail; the head is the consumer's.
  std::uint8_t tail = low_memory_byte(key_buffer_tail).load(std::memory_order_relaxed);
  std::uint8_t next = next_slot(tail);
  if (next == low_memory_byte(key_buffer_head).load(std::memory_order_acquire)) return;  // full: dropped
  low_memory[slot_base + tail] = character;
  low_memory[slot_base + tail + 1] = scan;
  // Publishes the slot: the consumer reads it only after seeing this tail.
  low_memory_byte(key_buffer_tail).store(next, std::memory_order_release);
  // Taking the lock orders this keystroke with a consumer that has just seen
  // the ring empty: it is either seen by that look or woken by the call.
  { std::lock_guard<std::mutex> lock(waiting); }
  keystroke_added.notify_all();
}

void wait_for_keystroke(std::uint32_t milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> lock(waiting);
  keystroke_added.wait_until(lock, deadline, [] { return !ring_empty(); });
}

std::string poll_key() {
  if (error_pending()) return {};
  // The callers poll in tight loops: never let them starve the main thread.
  platform::sleep_ms(0);
  std::uint8_t head = low_memory_byte(key_buffer_head).load(std::memory_order_relaxed);
  if (head == low_memory_byte(key_buffer_tail).load(std::memory_order_acquire)) return {};
  std::uint8_t character = low_memory[slot_base + head];
  std::uint8_t scan = low_memory[slot_base + head + 1];
  // Hands the slot back to the producer only once it has been read.
  low_memory_byte(key_buffer_head).store(next_slot(head), std::memory_order_release);
  if (character == 0 && scan != 0) return std::string{'\0', static_cast<char>(scan)};
  return std::string(1, static_cast<char>(character));
}

}  // namespace voran

/*
 * Holds a composition, a result, an open state and a message queue that the setters fill and the
 * InputContext overrides read back, all under one mutex so a test thread can set them while
 * another thread reads. Each query copies into the caller's buffer through copy_out.
 * composition_bytes hands back the strings as UTF-8, and composition_units hands back the raw
 * UTF-16 units, attributes and clause boundaries. Messages come out in the order send queued them.
 */
#include "tests/support/fake_input_context.h"

#include <algorithm>
#include <cstring>

#include "platform/ime_composition.h"

namespace voran::platform {

void FakeInputContext::set_composition(std::u16string text, std::vector<std::uint8_t> attributes,
                                       std::vector<std::uint32_t> clauses, std::int32_t cursor) {
  std::lock_guard lock(mutex_);
  composition_ = std::move(text);
  attributes_ = std::move(attributes);
  clauses_ = std::move(clauses);
  cursor_ = cursor;
}

void FakeInputContext::set_result(std::u16string text) {
  std::lock_guard lock(mutex_);
  result_ = std::move(text);
}

void FakeInputContext::set_open(bool open) {
  std::lock_guard lock(mutex_);
  open_ = open;
}

void FakeInputContext::send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) {
  std::lock_guard lock(mutex_);
  messages_.push_back(WindowMessage{message, wparam, lparam});
}

// With bytes 0 the buffer is not touched and the full size is returned, so a caller can ask for
// the length first; otherwise at most bytes are copied and that count is returned, e.g. size 10
// with bytes 4 copies 4 and returns 4.
std::int32_t FakeInputContext::copy_out(const void* data, std::size_t size, void* buffer, std::uint32_t bytes) {
  if (bytes == 0) return static_cast<std::int32_t>(size);
  std::size_t count = std::min<std::size_t>(size, bytes);
  if (count > 0) std::memcpy(buffer, data, count);
  return static_cast<std::int32_t>(count);
}

std::int32_t FakeInputContext::composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  std::string text;
  // The cursor index returns the position itself instead of copying it, and any index not listed
  // gives ime_no_data.
  switch (index) {
    case gcs_compstr:
      text = to_utf8(composition_);
      break;
    case gcs_resultstr:
      text = to_utf8(result_);
      break;
    case gcs_cursorpos:
      return cursor_;
    default:
      return ime_no_data;
  }
  return copy_out(text.data(), text.size(), buffer, bytes);
}

std::int32_t FakeInputContext::composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  switch (index) {
    case gcs_compstr:
      // Sizes are in bytes, not units: a three-unit composition reports 6.
      return copy_out(composition_.data(), composition_.size() * sizeof(char16_t), buffer, bytes);
    case gcs_resultstr:
      return copy_out(result_.data(), result_.size() * sizeof(char16_t), buffer, bytes);
    case gcs_compattr:
      return copy_out(attributes_.data(), attributes_.size(), buffer, bytes);
    case gcs_compclause:
      return copy_out(clauses_.data(), clauses_.size() * sizeof(std::uint32_t), buffer, bytes);
    case gcs_cursorpos:
      return cursor_;
    default:
      return ime_no_data;
  }
}

bool FakeInputContext::open_status() {
  std::lock_guard lock(mutex_);
  return open_;
}

// Returns false and leaves message as it was when nothing is queued; otherwise it takes the oldest
// message.
bool FakeInputContext::next_message(WindowMessage& message) {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return false;
  message = messages_.front();
  messages_.pop_front();
  return true;
}

}  // namespace voran::platform

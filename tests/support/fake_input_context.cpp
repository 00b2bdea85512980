#include "tests/support/fake_input_context.h"

#include <algorithm>
#include <cstring>

namespace voran::platform {

namespace {

// The multibyte form of a UTF-16 text: UTF-8, the desktop's encoding here.
std::string to_multibyte(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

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

std::int32_t FakeInputContext::copy_out(const void* data, std::size_t size, void* buffer, std::uint32_t bytes) {
  if (bytes == 0) return static_cast<std::int32_t>(size);
  std::size_t count = std::min<std::size_t>(size, bytes);
  if (count > 0) std::memcpy(buffer, data, count);
  return static_cast<std::int32_t>(count);
}

std::int32_t FakeInputContext::composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) {
  std::lock_guard lock(mutex_);
  std::string text;
  switch (index) {
    case gcs_compstr:
      text = to_multibyte(composition_);
      break;
    case gcs_resultstr:
      text = to_multibyte(result_);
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

bool FakeInputContext::next_message(WindowMessage& message) {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return false;
  message = messages_.front();
  messages_.pop_front();
  return true;
}

}  // namespace voran::platform

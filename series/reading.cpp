#include "series/reading.h"

#include <cstdint>
#include <vector>

#include "console/input/number_reader.h"

namespace voran::series {

namespace {

// The editor's limit on the typed text.
constexpr std::size_t max_typed_length = 255;

// Bytes the editor acts on instead of appending them to the text (bell, line
// controls, tab, Enter, Backspace, cursor keys): such a text cannot be typed.
bool is_editor_control(unsigned char c) {
  return c == 7 || c == 8 || c == 9 || (c >= 10 && c <= 13) || (c >= 28 && c <= 31);
}

}  // namespace

Reading read_typed_reading(std::string_view text) {
  if (text.empty()) return {ReadingStatus::missing, 0};
  if (text.size() > max_typed_length) return {ReadingStatus::not_a_number, 0};
  for (char c : text)
    if (is_editor_control(static_cast<unsigned char>(c))) return {ReadingStatus::not_a_number, 0};
  float value = 0;
  const InputVariable variable{&value, type_single};
  std::vector<std::string> fields;
  // Every prefix is a state the editor passes through; one refusal and the
  // typed text would differ from the cell's.
  for (std::size_t length = 1; length <= text.size(); ++length)
    if (!read_typed_text(text.substr(0, length), &variable, 1, fields)) return {ReadingStatus::not_a_number, 0};
  return {ReadingStatus::ok, value};
}

namespace {

// FNV-1a: short texts, few instructions.
std::size_t hash_of(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

Reading ReadingCache::read(std::string_view text) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash_of(text) & mask;
  while (slots_[i].used) {
    if (slots_[i].text == text) return slots_[i].reading;
    i = (i + 1) & mask;
  }
  const Reading reading = read_typed_reading(text);
  if (entries_ >= max_entries) return reading;
  slots_[i] = {std::string(text), reading, true};
  // At most half full, so that probes stay short.
  if (++entries_ * 2 > slots_.size()) grow();
  return reading;
}

void ReadingCache::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (Slot& slot : old) {
    if (!slot.used) continue;
    std::size_t i = hash_of(slot.text) & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = std::move(slot);
  }
}

}  // namespace voran::series

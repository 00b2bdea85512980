#include "series/core/reading.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

constexpr std::size_t word_bytes = sizeof(std::uint64_t);

// The first bytes of a text as one word, zero-padded.
std::uint64_t first_word(std::string_view text) {
  std::uint64_t word = 0;
  if (text.size() >= word_bytes) {
    std::memcpy(&word, text.data(), word_bytes);
    return word;
  }
  for (std::size_t i = 0; i < text.size(); ++i) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return word;
}

// One multiply spreads the first word and the length over the high bits;
// FNV-1a takes in the rest of a longer text.
std::size_t hash_of(std::uint64_t word, std::size_t length, std::string_view rest) {
  std::uint64_t h = (word ^ (std::uint64_t{length} << 56)) * 0x9E3779B97F4A7C15ull;
  for (unsigned char c : rest) h = (h ^ c) * 1099511628211ull;
  return static_cast<std::size_t>(h >> 32);
}

}  // namespace

Reading ReadingCache::read(std::string_view text) {
  const std::uint64_t word = first_word(text);
  const std::size_t mask = slots_.size() - 1;
  const std::string_view rest = text.size() > word_bytes ? text.substr(word_bytes) : std::string_view();
  std::size_t i = hash_of(word, text.size(), rest) & mask;
  for (; slots_[i].used; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.word == word && slot.length == text.size() &&
        (text.size() <= word_bytes || long_texts_[slot.long_text] == text))
      return slot.reading;
  }
  const Reading reading = read_typed_reading(text);
  if (entries_ >= max_entries) return reading;
  Slot& slot = slots_[i];
  slot = {word, static_cast<std::uint32_t>(text.size()), 0, reading, true};
  if (text.size() > word_bytes) {
    slot.long_text = static_cast<std::uint32_t>(long_texts_.size());
    long_texts_.emplace_back(text);
  }
  // At most half full, so that probes stay short.
  if (++entries_ * 2 > slots_.size()) grow();
  return reading;
}

std::size_t ReadingCache::slot_of(const Slot& slot) const {
  std::string_view rest;
  if (slot.length > word_bytes) rest = std::string_view(long_texts_[slot.long_text]).substr(word_bytes);
  return hash_of(slot.word, slot.length, rest) & (slots_.size() - 1);
}

void ReadingCache::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    std::size_t i = slot_of(slot);
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace voran::series

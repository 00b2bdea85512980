#include "series/reading.h"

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

Reading ReadingCache::read(std::string_view text) {
  if (auto found = known_.find(text); found != known_.end()) return found->second;
  const Reading reading = read_typed_reading(text);
  if (known_.size() < max_entries) known_.emplace(std::string(text), reading);
  return reading;
}

}  // namespace voran::series

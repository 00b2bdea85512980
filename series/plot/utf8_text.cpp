#include "series/plot/utf8_text.h"

namespace voran::plot {

namespace {

// The sequence at the start of text: its length in bytes and whether it is
// well formed. Follows the Unicode table of well-formed sequences (no
// overlong forms, no surrogates, nothing past U+10FFFF); an ill-formed one
// spans the longest start of a well-formed sequence, at least one byte, so
// that each is shown as a single replacement character.
struct Sequence {
  std::size_t length = 1;
  bool valid = false;
};

Sequence sequence_at(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, true};
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return {1, false};
  if (text.size() < 2 || byte(1) < low || byte(1) > high) return {1, false};
  std::size_t n = 2;
  while (n < length && n < text.size() && byte(n) >= 0x80 && byte(n) <= 0xBF) ++n;
  return {n, n == length};
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const Sequence sequence = sequence_at(text);
    if (!sequence.valid) return false;
    text.remove_prefix(sequence.length);
  }
  return true;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Sequence sequence = sequence_at(text);
    if (sequence.valid) out.append(text.substr(0, sequence.length));
    else out += "\uFFFD";
    text.remove_prefix(sequence.length);
  }
  return out;
}

}  // namespace voran::plot

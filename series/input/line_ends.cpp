#include "series/input/line_ends.h"

#include <algorithm>
#include <cstring>

namespace voran::series {

namespace {

// The offset of the next c at or after from, or the size of bytes.
std::size_t find_byte(std::string_view bytes, char c, std::size_t from) {
  if (from >= bytes.size()) return bytes.size();
  const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return found == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

// The offset of the last LF or CR, or npos.
std::size_t last_end(std::string_view bytes) {
  std::size_t last = std::string_view::npos;
  for (char c : {'\n', '\r'}) {
    const void* found = memrchr(bytes.data(), c, bytes.size());
    if (found == nullptr) continue;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    if (last == std::string_view::npos || at > last) last = at;
  }
  return last;
}

}  // namespace

std::size_t count_line_ends(std::string_view bytes, bool& after_cr) {
  if (bytes.empty()) return 0;
  std::size_t ends = 0;
  for (std::size_t lf = find_byte(bytes, '\n', 0); lf < bytes.size(); lf = find_byte(bytes, '\n', lf + 1)) ++ends;
  if (after_cr && bytes.front() == '\n') --ends;  // its CR ended the bytes before
  // A CR counts unless an LF follows it here (then the LF counts).
  for (std::size_t cr = find_byte(bytes, '\r', 0); cr < bytes.size(); cr = find_byte(bytes, '\r', cr + 1))
    if (cr + 1 == bytes.size() || bytes[cr + 1] != '\n') ++ends;
  after_cr = bytes.back() == '\r';
  return ends;
}

std::size_t first_line_end(std::string_view bytes) {
  const std::size_t end = std::min(find_byte(bytes, '\n', 0), find_byte(bytes, '\r', 0));
  return end == bytes.size() ? std::string_view::npos : end;
}

std::size_t last_line_end(std::string_view bytes) {
  const std::size_t last = last_end(bytes);
  if (last == std::string_view::npos || last + 1 != bytes.size() || bytes[last] != '\r') return last;
  return last_end(bytes.substr(0, last));
}

std::string_view take_line(std::string_view& text) {
  const std::size_t end = std::min(first_line_end(text), text.size());
  const std::string_view line = text.substr(0, end);
  std::size_t next = end;
  if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  text.remove_prefix(next);
  return line;
}

void LineEndScanner::start(std::string_view piece, std::size_t line, bool after_cr) {
  piece_ = piece;
  position_ = 0;
  line_ = line;
  after_cr_ = after_cr;
  next_lf_ = next_of('\n', 0);
  next_cr_ = next_of('\r', 0);
}

std::size_t LineEndScanner::next_of(char c, std::size_t from) const { return find_byte(piece_, c, from); }

std::size_t LineEndScanner::next_end() {
  if (next_lf_ < position_) next_lf_ = next_of('\n', position_);
  if (next_cr_ < position_) next_cr_ = next_of('\r', position_);
  return std::min(next_lf_, next_cr_);
}

std::size_t LineEndScanner::pass_next() {
  const std::size_t at = next_end();
  if (at == piece_.size()) return std::string_view::npos;
  const bool cr = piece_[at] == '\r';
  // An LF right after a CR ends the CR's line, already counted.
  const bool cr_before = at == 0 ? after_cr_ : piece_[at - 1] == '\r';
  if (cr || !cr_before) ++line_;
  after_cr_ = cr;
  position_ = at + 1;
  return at;
}

std::size_t LineEndScanner::pass_to(std::size_t offset) {
  offset = std::min(offset, piece_.size());
  std::size_t passed = 0;
  for (; next_end() < offset; ++passed) pass_next();
  if (position_ < offset) {
    // The bytes between hold no line end: the last byte passed is no CR.
    after_cr_ = false;
    position_ = offset;
  }
  return passed;
}

}  // namespace voran::series

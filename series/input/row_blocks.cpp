#include "series/input/row_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "series/input/line_ends.h"

namespace voran::series {

RowBlocks::RowBlocks(std::FILE* stream, std::size_t block_size, Encoding encoding, std::size_t max_line)
    : stream_(stream), block_size_(std::max<std::size_t>(block_size, 1)), max_line_(max_line),
      buffer_(new char[block_size_]), decoder_(encoding) {}

bool RowBlocks::read(std::string_view& text) {
  while (!ended_) {
    const std::size_t size = first_read_ ? std::min(block_size_, first_read_size) : block_size_;
    first_read_ = false;
    const std::size_t got = std::fread(buffer_.get(), 1, size, stream_);
    bytes_read_ += got;
    if (got == 0) {
      if (std::ferror(stream_)) {
        error_ = std::strerror(errno != 0 ? errno : EIO);
        return false;
      }
      ended_ = true;
      text = decoder_.finish(decoded_);
    } else {
      text = decoder_.decode({buffer_.get(), got}, decoded_);
    }
    if (!decoder_.error().empty()) {
      // Named by the line the fault is on.
      bool after_cr = after_cr_;
      error_line_ = carry_line_ + count_line_ends(carry_, after_cr) + count_line_ends(text, after_cr);
      error_ = decoder_.error();
      return false;
    }
    if (!text.empty()) return true;
  }
  return false;
}

void RowBlocks::hand_over_carry(RowBlock& block, bool on_its_own) {
  block.bytes.swap(carry_);
  carry_.clear();
  block.first_line = carry_line_;
  block.on_its_own = on_its_own;
  carry_line_ += count_line_ends(block.bytes, after_cr_);
}

std::string_view RowBlocks::past_long_line(std::string_view bytes) {
  if (drop_lf_) {
    // The CR that ended the long line was the last byte read.
    drop_lf_ = false;
    if (bytes.front() == '\n') bytes.remove_prefix(1);
  }
  if (!passing_long_line_) return bytes;
  const std::size_t end = first_line_end(bytes);
  if (end == std::string_view::npos) return {};
  passing_long_line_ = false;
  ++carry_line_;
  after_cr_ = false;
  // A CRLF is one line end: a block never begins with its LF.
  if (bytes[end] == '\r' && end + 1 == bytes.size()) drop_lf_ = true;
  const bool crlf = bytes.compare(end, 2, "\r\n") == 0;
  return bytes.substr(end + (crlf ? 2 : 1));
}

bool RowBlocks::next(RowBlock& block) {
  for (;;) {
    std::string_view bytes;
    if (!read(bytes)) {
      if (carry_.empty() || !error_.empty()) return false;
      // The last line, without its line end.
      hand_over_carry(block, !quoted_);
      return true;
    }
    bytes = past_long_line(bytes);
    if (bytes.empty()) continue;
    if (quoted_ || bytes.find('"') != std::string_view::npos) {
      quoted_ = true;
      carry_.append(bytes);
      hand_over_carry(block, false);
      return true;
    }
    const std::size_t last = last_line_end(bytes);
    if (last == std::string_view::npos && carry_.ends_with('\r') && bytes.front() != '\n') {
      // The CR held back ends the carried line after all.
      hand_over_carry(block, true);
      carry_.assign(bytes);
      return true;
    }
    if (last == std::string_view::npos) {
      carry_.append(bytes);
      // A line too long to keep goes as far as it is, a record its parser
      // refuses; its rest is passed over. (A CR held back at the end may
      // end it yet.)
      if (carry_.size() <= max_line_ || carry_.back() == '\r') continue;
      hand_over_carry(block, true);
      passing_long_line_ = true;
      return true;
    }
    block.bytes.assign(carry_);
    block.bytes.append(bytes.substr(0, last + 1));
    block.first_line = carry_line_;
    block.on_its_own = true;
    carry_line_ += count_line_ends(block.bytes, after_cr_);
    carry_.assign(bytes.substr(last + 1));
    return true;
  }
}

}  // namespace voran::series

#include "series/input/row_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "series/input/csv_source.h"

namespace voran::series {

namespace {

// Where the last whole line ends: its LF or bare CR. A CR that is the last
// byte read is held back, since an LF may follow it in the next read (a CRLF
// cut in two would end one line in two blocks).
std::size_t last_line_end(std::string_view bytes) {
  if (bytes.empty()) return std::string_view::npos;
  const std::size_t last = bytes.find_last_of("\n\r");
  if (last + 1 != bytes.size() || bytes[last] != '\r') return last;
  return last == 0 ? std::string_view::npos : bytes.find_last_of("\n\r", last - 1);
}

}  // namespace

RowBlocks::RowBlocks(std::FILE* stream, std::size_t block_size, Encoding encoding)
    : stream_(stream), block_size_(std::max<std::size_t>(block_size, 1)), buffer_(new char[block_size_]),
      decoder_(encoding) {}

bool RowBlocks::read(std::string_view& text) {
  while (!ended_) {
    const std::size_t got = std::fread(buffer_.get(), 1, block_size_, stream_);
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

bool RowBlocks::next(RowBlock& block) {
  for (;;) {
    std::string_view bytes;
    if (!read(bytes)) {
      if (carry_.empty() || !error_.empty()) return false;
      // The last line, without its line end.
      block.bytes.swap(carry_);
      carry_.clear();
      block.first_line = carry_line_;
      block.on_its_own = !quoted_;
      return true;
    }
    if (quoted_ || bytes.find('"') != std::string_view::npos) {
      quoted_ = true;
      block.bytes.assign(carry_);
      block.bytes.append(bytes);
      carry_.clear();
      block.first_line = carry_line_;
      block.on_its_own = false;
      carry_line_ += count_line_ends(block.bytes, after_cr_);
      return true;
    }
    const std::size_t last = last_line_end(bytes);
    if (last == std::string_view::npos) {
      carry_.append(bytes);
      continue;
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

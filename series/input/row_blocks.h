// row_blocks: a CSV stream cut into blocks that parse apart. While no quote
// has been met, every LF or CR ends a record (libcsv stands between records
// after it), so a block of whole lines parses on its own to the records the
// whole stream would give, and blocks can be parsed on several threads. From
// the first block that holds a quote on, the rest of the stream comes in
// pieces that must be fed, in order, to one parser. The bytes are read as
// UTF-8 (text_encoding), a byte-order mark left out.
//
// Needs: csv_source (line ends), text_encoding, the C library's streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "series/input/text_encoding.h"

namespace voran::series {

struct RowBlock {
  std::string bytes;
  std::size_t first_line = 1;  // the line of its first byte
  bool on_its_own = true;      // false: a piece of the rest, for one parser
};

class RowBlocks {
 public:
  static constexpr std::size_t default_block_size = 256 << 10;
  explicit RowBlocks(std::FILE* stream, std::size_t block_size = default_block_size,
                     Encoding encoding = Encoding::automatic);
  // The next block; false at the end of the stream or on a read error.
  bool next(RowBlock& block);
  // Empty, or the reason the stream could not be read.
  const std::string& error() const { return error_; }
  // The line a text that is no text in its encoding fails on (0: none).
  std::size_t error_line() const { return error_line_; }
  std::uint64_t bytes_read() const { return bytes_read_; }

 private:
  // The next bytes of the stream as UTF-8; at its end or on an error, false.
  bool read(std::string_view& text);

  std::FILE* stream_;
  std::size_t block_size_;
  std::unique_ptr<char[]> buffer_;
  TextDecoder decoder_;
  std::string decoded_;          // the text of a piece that did not pass as it was
  bool ended_ = false;
  std::string carry_;            // bytes after the last line end handed over
  std::size_t carry_line_ = 1;   // the line carry_ begins on
  bool after_cr_ = false;        // the bytes handed over ended with a CR
  bool quoted_ = false;          // a quote was met: the rest goes in pieces
  std::uint64_t bytes_read_ = 0;
  std::string error_;
  std::size_t error_line_ = 0;
};

}  // namespace voran::series

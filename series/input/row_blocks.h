// row_blocks: a CSV stream cut into blocks that parse apart. While no quote
// has been met, every LF or CR ends a record (libcsv stands between records
// after it), so a block of whole lines parses on its own to the records the
// whole stream would give, and blocks can be parsed on several threads. From
// the first block that holds a quote on, the rest of the stream comes in
// pieces that must be fed, in order, to one parser. The bytes are read as
// UTF-8 (text_encoding), a byte-order mark left out.
//
// Memory stays bounded whatever the lines: a line longer than max_line is
// handed over cut after max_line + 1 bytes (a record its parser refuses as
// too long) and the rest of it is passed over unkept. The first read is
// small, so that a table whose header is read long before its rows holds
// little meanwhile.
//
// Needs: line_ends, text_encoding, csv_source (the longest record), the C
// library's streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "series/input/csv_source.h"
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
  static constexpr std::size_t first_read_size = 16 << 10;
  explicit RowBlocks(std::FILE* stream, std::size_t block_size = default_block_size,
                     Encoding encoding = Encoding::automatic, std::size_t max_line = max_record_bytes);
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
  // Hands over carry_ as a block.
  void hand_over_carry(RowBlock& block, bool on_its_own);
  // Passes over the rest of a line too long to keep: the bytes after its
  // end (all of them when it is passed).
  std::string_view past_long_line(std::string_view bytes);

  std::FILE* stream_;
  std::size_t block_size_;
  std::size_t max_line_;
  std::unique_ptr<char[]> buffer_;
  bool first_read_ = true;
  TextDecoder decoder_;
  std::string decoded_;          // the text of a piece that did not pass as it was
  bool ended_ = false;
  std::string carry_;            // bytes after the last line end handed over
  std::size_t carry_line_ = 1;   // the line carry_ begins on
  bool after_cr_ = false;        // the bytes handed over ended with a CR
  bool quoted_ = false;          // a quote was met: the rest goes in pieces
  bool passing_long_line_ = false;  // the rest of a line too long is passed over
  bool drop_lf_ = false;            // that line ended with a CR that was the last byte read
  std::uint64_t bytes_read_ = 0;
  std::string error_;
  std::size_t error_line_ = 0;
};

}  // namespace voran::series

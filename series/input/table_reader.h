// table_reader: one table's stream as blocks of rows (row_blocks), its
// header record read first. A run reads every table's header before the
// first row of any, so that what it makes of its tables (whether there is
// an outcome analysis, the columns of its case table) is settled before its
// first case. The blocks read to find the header are kept (the first read is
// small) and handed out again first; the one the header begins in says so.
// The separator is the one asked, or the one the header line holds most.
//
// Needs: row_blocks, csv_source, text_encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "series/input/csv_source.h"
#include "series/input/row_blocks.h"
#include "series/input/text_encoding.h"

namespace voran::series {

// A block and whether the table's header begins in it: its first record is
// the header, read already, not a row.
struct TableBlock : RowBlock {
  bool holds_header = false;
};

class TableReader {
 public:
  TableReader(std::FILE* stream, Encoding encoding, std::optional<char> separator);
  // Reads up to the end of the header record. False when the stream holds
  // none (problem() empty: an empty table) or cannot be read (problem()).
  bool read_header();
  // The header's fields; none when it is flawed.
  const std::vector<std::string>& header() const { return header_; }
  // The header's line, and why its quoting is wrong (or null).
  std::size_t header_line() const { return header_line_; }
  const char* header_flaw() const { return header_flaw_; }
  char separator() const { return separator_.value_or(','); }

  // The next block, from the first one read for the header on; false at
  // the end or when the stream could not be read (problem()).
  bool next(TableBlock& block);
  const CsvError& problem() const { return problem_; }
  std::uint64_t bytes_read() const { return blocks_.bytes_read(); }

 private:
  bool read_block(TableBlock& block);

  RowBlocks blocks_;
  std::optional<char> separator_;
  std::deque<TableBlock> held_;  // read for the header, not yet handed out
  std::vector<std::string> header_;
  std::size_t header_line_ = 0;
  const char* header_flaw_ = nullptr;
  CsvError problem_;
};

}  // namespace voran::series

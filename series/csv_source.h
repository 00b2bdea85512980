// csv_source: reads a CSV stream through libcsv (RFC 4180 quoting, LF or
// CRLF line ends, a leading UTF-8 byte-order mark skipped) and hands over
// its records one at a time, each with the line it began on. Fields keep
// their spaces: a cell is exactly the text between its separators. Empty
// lines are no records.
//
// Needs: libcsv, the C library's streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace voran::series {

struct CsvRecord {
  std::size_t line = 0;                 // 1-based line of its first byte
  std::vector<std::string_view> fields;  // valid during the call only
};

// Returns false to stop reading.
using RecordHandler = std::function<bool(const CsvRecord&)>;
// Told the number of bytes read so far, after each block.
using ProgressHandler = std::function<void(std::uint64_t)>;

// Reads stream to its end (or until on_record returns false). Returns an
// empty text on success, otherwise the reason the stream could not be read.
std::string read_csv(std::FILE* stream, const RecordHandler& on_record, const ProgressHandler& on_progress = {});

}  // namespace voran::series

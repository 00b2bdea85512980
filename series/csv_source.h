// csv_source: reads CSV through libcsv (RFC 4180 quoting, LF, CRLF or bare
// CR line ends, a leading UTF-8 byte-order mark skipped) and hands over its records
// one at a time, each with the line it began on. Fields keep their spaces: a
// cell is exactly the text between its separators. Empty lines are no
// records. A stream is fed piece by piece (CsvParser); a block that begins
// where a record may begin parses on its own (parse_csv_block).
//
// Needs: libcsv.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace voran::series {

struct CsvRecord {
  std::size_t line = 0;                  // 1-based line of its first byte
  std::vector<std::string_view> fields;  // valid during the call only
};

// Returns false to stop reading.
using RecordHandler = std::function<bool(const CsvRecord&)>;

// The UTF-8 byte-order mark a file may begin with.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The line ends in bytes: LF, CRLF and a bare CR (as some spreadsheets still
// write) each end one line, as an editor shows them. `after_cr` says the
// bytes before these ended with a CR, so that a CRLF cut in two counts once;
// it is updated for the next piece.
std::size_t count_line_ends(std::string_view bytes, bool& after_cr);

// A parser fed piece by piece; the first byte fed is on first_line.
class CsvParser {
 public:
  explicit CsvParser(const RecordHandler& on_record, std::size_t first_line = 1);
  ~CsvParser();
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;
  // Returns an empty text, or the reason the bytes could not be parsed.
  std::string feed(std::string_view bytes);
  // Hands over the last record, even without its line end.
  void finish();
  bool stopped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Parses bytes that begin where a record may begin, on first_line, to their
// end. Returns an empty text or the reason.
std::string parse_csv_block(std::string_view bytes, std::size_t first_line, const RecordHandler& on_record);

}  // namespace voran::series

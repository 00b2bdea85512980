// csv_source: reads CSV through libcsv in its strict modes (RFC 4180
// quoting, LF, CRLF or bare CR line ends) and hands over its records one at
// a time, each with the line it began on. Its bytes are UTF-8 already (a
// byte-order mark and other encodings are dealt with by text_encoding before
// them). The separator is a comma, a semicolon or a tab (separator_of finds
// it from a header line). Spaces and tabs around a cell, outside its quotes,
// are not part of it. Empty lines are no records. A quote inside a cell that
// does not begin with one, or text after a closing quote, makes the record
// flawed (it is handed over with its flaw and no fields, and reading goes on
// at the next line); a quote still open at the end is an error naming the
// line it opened on. A stream is fed piece by piece (CsvParser); a block that
// begins where a record may begin parses on its own (parse_csv_block).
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
  const char* flaw = nullptr;            // why its quoting is wrong (then no fields), or null
};

// Returns false to stop reading.
using RecordHandler = std::function<bool(const CsvRecord&)>;

// Why bytes could not be read: the line concerned (0 when none) and the reason.
struct CsvError {
  std::size_t line = 0;
  std::string reason;
  explicit operator bool() const { return !reason.empty(); }
  bool operator==(const CsvError&) const = default;
};

// The flaws a record may have.
inline constexpr const char* stray_quote_flaw = "a quote inside a cell that does not begin with one";
inline constexpr const char* after_quote_flaw = "text after the closing quote of a cell";
// The error of a quote open at the end.
inline constexpr std::string_view unclosed_quote_reason = "quote opened here is never closed";

// The UTF-8 byte-order mark a file may begin with.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The line ends in bytes: LF, CRLF and a bare CR (as some spreadsheets still
// write) each end one line, as an editor shows them. `after_cr` says the
// bytes before these ended with a CR, so that a CRLF cut in two counts once;
// it is updated for the next piece.
std::size_t count_line_ends(std::string_view bytes, bool& after_cr);

// The separator of a table whose first bytes are these: of ',', ';' and tab,
// the one its first line holds most often outside quotes (a comma when it
// holds none).
char separator_of(std::string_view first_bytes);

// A parser fed piece by piece; the first byte fed is on first_line.
class CsvParser {
 public:
  explicit CsvParser(const RecordHandler& on_record, std::size_t first_line = 1, char separator = ',');
  ~CsvParser();
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;
  CsvError feed(std::string_view bytes);
  // Hands over the last record, even without its line end; an error when a
  // quote is still open.
  CsvError finish();
  bool stopped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Parses bytes that begin where a record may begin, on first_line, to their
// end.
CsvError parse_csv_block(std::string_view bytes, std::size_t first_line, const RecordHandler& on_record,
                         char separator = ',');

}  // namespace voran::series

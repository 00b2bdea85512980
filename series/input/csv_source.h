// csv_source: reads CSV through libcsv's public interface in its strict
// modes (RFC 4180 quoting; LF, CRLF or bare CR line ends) and hands over its
// records field by field, each with the line it began on. Its bytes are
// UTF-8 already (a byte-order mark and other encodings are dealt with by
// text_encoding before them). The separator is a comma, a semicolon or a tab
// (separator_of finds it from a header line). Spaces and tabs around a cell,
// outside its quotes, are not part of it. Empty lines are no records.
//
// A record is flawed (handed over with its flaw, its fields to be dropped)
// when a quote stands inside a cell that does not begin with one, when text
// follows a closing quote, when a cell holds a NUL byte, or when it runs
// past max_record bytes; reading goes on after the line end of the line the
// flaw is on, so a flawed row is never held whole. A quote still open at the
// end is an error naming the line it opened on. A record whose cell runs
// over lines (a quoted line end) says where that quote opened and closed.
//
// libcsv is handed whole pieces; where its records begin and end, in lines,
// comes from its callbacks matched with the line-end bytes of the piece
// (line_ends): with every line end reported, each record end and each
// quoted line end is the next line-end byte.
//
// Needs: libcsv, line_ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace voran::series {

// The longest record read, in bytes without its line end: a longer one is
// flawed and passed over, whatever it holds.
inline constexpr std::size_t max_record_bytes = std::size_t{1} << 20;

// A cell that runs over lines: the line its quote opened on and the one it
// closed on (or where reading stopped, when it never closed).
struct QuoteSpan {
  std::size_t open = 0;  // 0: no cell runs over lines
  std::size_t close = 0;
  bool closed = true;
  explicit operator bool() const { return open != 0; }
  bool operator==(const QuoteSpan&) const = default;
};

// How a record ended.
struct RecordEnd {
  std::size_t line = 0;        // 1-based line of its first byte
  std::size_t fields = 0;      // fields handed over
  const char* flaw = nullptr;  // why it cannot be read, or null
  QuoteSpan quote;             // its first cell that runs over lines, if any
};

// What a parser hands each record to, field by field.
class RecordSink {
 public:
  // A field of the record being read, counted from 0; text is valid during
  // the call only.
  virtual void field(std::size_t index, std::string_view text) = 0;
  // The record has ended; a flawed one's fields are to be dropped. False
  // stops the reading.
  virtual bool end(const RecordEnd& record) = 0;

 protected:
  ~RecordSink() = default;
};

// A whole record at once, for a few records (a header, tests).
struct CsvRecord {
  std::size_t line = 0;                  // 1-based line of its first byte
  std::vector<std::string_view> fields;  // valid during the call only; none when flawed
  const char* flaw = nullptr;            // why it cannot be read, or null
  QuoteSpan quote;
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
inline constexpr const char* nul_flaw = "a NUL byte in a cell";
inline constexpr const char* too_long_flaw = "a row longer than 1 MB";
// The error of a quote open at the end.
inline constexpr std::string_view unclosed_quote_reason = "quote opened here is never closed";

// The UTF-8 byte-order mark a file may begin with.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The separator of a table whose first bytes are these: of ',', ';' and tab,
// the one its first line holds most often outside quotes (a comma when it
// holds none).
char separator_of(std::string_view first_bytes);

// A parser fed piece by piece; the first byte fed is on first_line.
class CsvParser {
 public:
  CsvParser(RecordSink& sink, std::size_t first_line = 1, char separator = ',',
            std::size_t max_record = max_record_bytes);
  CsvParser(const RecordHandler& on_record, std::size_t first_line = 1, char separator = ',',
            std::size_t max_record = max_record_bytes);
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
CsvError parse_csv_block(std::string_view bytes, std::size_t first_line, RecordSink& sink, char separator = ',',
                         std::size_t max_record = max_record_bytes);
CsvError parse_csv_block(std::string_view bytes, std::size_t first_line, const RecordHandler& on_record,
                         char separator = ',', std::size_t max_record = max_record_bytes);

}  // namespace voran::series

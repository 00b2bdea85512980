#include "series/input/csv_source.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "series/input/line_ends.h"

namespace voran::series {

namespace {

// Strict quoting, an open quote at the end refused, and every line end
// reported, an empty line's too: each record end is then one line-end byte.
// Spaces and tabs around a cell are libcsv's own: a tab that separates the
// cells is met as the separator first.
constexpr unsigned char parser_options = CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL;

bool holds(std::string_view bytes, char c) { return std::memchr(bytes.data(), c, bytes.size()) != nullptr; }

std::size_t line_end_bytes(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), is_line_end));
}

// A RecordHandler behind the sink: each record's fields kept until its end.
class RecordCollector final : public RecordSink {
 public:
  explicit RecordCollector(const RecordHandler& handler) : handler_(handler) {}
  void field(std::size_t, std::string_view text) override {
    spans_.emplace_back(text_.size(), text.size());
    text_.append(text);
  }
  bool end(const RecordEnd& end) override {
    record_.line = end.line;
    record_.flaw = end.flaw;
    record_.quote = end.quote;
    record_.fields.clear();
    if (end.flaw == nullptr)
      for (auto [offset, length] : spans_) record_.fields.emplace_back(text_.data() + offset, length);
    const bool go_on = handler_(record_);
    text_.clear();
    spans_.clear();
    return go_on;
  }

 private:
  const RecordHandler& handler_;
  std::string text_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
  CsvRecord record_;
};

}  // namespace

struct CsvParser::State {
  State(RecordSink& s, std::size_t first_line, std::size_t max) : sink(&s), max_record(max), line(first_line) {}

  RecordSink* sink;
  std::unique_ptr<RecordCollector> collector;  // when made with a RecordHandler
  csv_parser parser{};
  bool ready = false;
  std::size_t max_record;
  LineEndScanner scan;          // the piece's line-end bytes
  std::uint64_t piece_start = 0;  // stream offset of the piece's first byte
  std::size_t line;             // the line the next piece begins on
  bool after_cr = false;        // the pieces so far ended with a CR
  bool piece_has_quote = false;
  bool piece_has_nul = false;
  // The field libcsv has not handed over may hold a NUL of an earlier piece.
  bool nul_carried = false;
  // Neither quotes nor NULs in the piece, nothing carried, not stopped: a
  // field is only handed over.
  bool plain = false;
  bool skipping = false;  // the rest of a flawed record's line is being passed over
  bool stopped = false;

  // The record being read.
  std::size_t fields = 0;
  std::size_t record_line = 0;     // 0 until its first field is met
  const char* record_flaw = nullptr;
  QuoteSpan quote;
  std::uint64_t record_start = 0;  // stream offset after the last record's line end
  // The line-end bytes of the field libcsv has not handed over yet, passed
  // at the end of earlier pieces, and the line it began on.
  std::size_t carried_ends = 0;
  std::size_t carried_line = 0;

  // The line the field being read began on: no line end lies between the
  // last one passed and its first byte, unless it was carried.
  std::size_t field_line() const { return carried_ends != 0 ? carried_line : scan.line(); }

  static void on_field(void* data, std::size_t length, void* self) {
    auto& s = *static_cast<State*>(self);
    const std::string_view text(static_cast<const char*>(data), length);
    if (!s.plain) return s.field_with_care(text);
    if (s.fields == 0) s.record_line = s.scan.line();
    s.sink->field(s.fields++, text);
  }

  // A field of a piece with quotes or NULs, or after a stop (kept out of
  // the plain way, which stays short).
  [[gnu::noinline]] void field_with_care(std::string_view text) {
    if (stopped) return;
    const std::size_t begun = field_line();
    if (fields == 0) record_line = begun;
    // Only a quoted cell holds line ends; they are the next line-end bytes.
    if (piece_has_quote || carried_ends != 0) {
      const std::size_t ends = line_end_bytes(text);
      for (std::size_t i = carried_ends; i < ends; ++i) scan.pass_next();
      if (ends != 0 && !quote) quote = {begun, scan.line(), true};
    }
    carried_ends = 0;
    if ((piece_has_nul || nul_carried) && holds(text, '\0')) record_flaw = nul_flaw;
    // The next field begins after this one, in this piece.
    nul_carried = false;
    plain = !piece_has_quote && !piece_has_nul;
    sink->field(fields++, text);
  }

  static void on_row_end(int c, void* self) {
    auto& s = *static_cast<State*>(self);
    if (s.stopped) return;
    if (c != -1) s.record_start = s.piece_start + s.scan.pass_next() + 1;  // c is that line-end byte
    s.nul_carried = false;
    if (s.fields == 0) return;  // an empty line
    s.hand_over(s.record_flaw);
  }

  void hand_over(const char* flaw) {
    const RecordEnd end{record_line, fields, flaw, quote};
    fields = 0;
    record_line = 0;
    record_flaw = nullptr;
    quote = {};
    if (!sink->end(end)) {
      stopped = true;
      plain = false;
    }
  }

  void open(char separator) {
    ready = csv_init(&parser, parser_options) == 0;
    if (ready) csv_set_delim(&parser, static_cast<unsigned char>(separator));
  }

  // libcsv starts afresh, whatever cell it was in.
  void reset_parser() {
    csv_set_opts(&parser, parser_options & ~CSV_STRICT_FINI);
    csv_fini(&parser, nullptr, nullptr, nullptr);
    csv_set_opts(&parser, parser_options);
  }

  // The record being read is flawed at offset of the piece: handed over as
  // it is, and the rest of its line passed over.
  void flawed(const char* flaw, std::size_t offset) {
    const std::size_t begun = field_line();
    if (record_line == 0) record_line = begun;
    const std::size_t ends = scan.pass_to(offset) + carried_ends;
    if (ends != 0 && !quote) quote = {begun, scan.line(), flaw != too_long_flaw};
    carried_ends = 0;
    nul_carried = false;
    reset_parser();
    skipping = true;
    hand_over(flaw);
  }

  // Passes the rest of a flawed record's line from the scanner's place;
  // returns where reading goes on, or the piece's size when the line goes
  // on past it.
  std::size_t skip_line(std::size_t size) {
    const std::size_t end = scan.pass_next();
    if (end == std::string_view::npos) return size;
    skipping = false;
    record_start = piece_start + end + 1;
    return end + 1;
  }

  CsvError feed(std::string_view bytes);
};

char separator_of(std::string_view first_bytes) {
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  // Empty lines before the header are no records.
  first_bytes.remove_prefix(std::min(first_bytes.find_first_not_of("\r\n"), first_bytes.size()));
  for (char c : first_bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (is_line_end(c)) break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

CsvParser::CsvParser(RecordSink& sink, std::size_t first_line, char separator, std::size_t max_record)
    : state_(std::make_unique<State>(sink, first_line, max_record)) {
  state_->open(separator);
}

CsvParser::CsvParser(const RecordHandler& on_record, std::size_t first_line, char separator, std::size_t max_record) {
  auto collector = std::make_unique<RecordCollector>(on_record);
  state_ = std::make_unique<State>(*collector, first_line, max_record);
  state_->collector = std::move(collector);
  state_->open(separator);
}

CsvParser::~CsvParser() {
  if (state_->ready) csv_free(&state_->parser);
}

bool CsvParser::stopped() const { return state_->stopped; }

CsvError CsvParser::feed(std::string_view bytes) { return state_->feed(bytes); }

CsvError CsvParser::State::feed(std::string_view bytes) {
  if (!ready) return {line, "out of memory"};
  const std::size_t size = bytes.size();
  scan.start(bytes, line, after_cr);
  piece_has_quote = holds(bytes, '"');
  piece_has_nul = holds(bytes, '\0');
  plain = !piece_has_quote && !piece_has_nul && carried_ends == 0 && !nul_carried && !stopped;
  std::size_t at = 0;
  while (at < size && !stopped) {
    if (skipping) {
      at = skip_line(size);
      continue;
    }
    // No more than a record may hold goes to libcsv at once.
    std::size_t slice_end = size;
    if (const std::uint64_t limit = record_start + max_record + 1; limit < piece_start + size)
      slice_end = static_cast<std::size_t>(limit - piece_start);
    const std::size_t length = slice_end - at;
    const std::size_t parsed = csv_parse(&parser, bytes.data() + at, length, on_field, on_row_end, this);
    if (stopped) break;
    if (parsed != length) {
      if (csv_error(&parser) != CSV_EPARSE) return {scan.line(), csv_strerror(csv_error(&parser))};
      // Strict mode stops at the offending byte: a quote in an unquoted
      // cell, or anything but a separator or line end after a closing one.
      flawed(bytes[at + parsed] == '"' ? stray_quote_flaw : after_quote_flaw, at + parsed);
      at += parsed;
      continue;
    }
    at = slice_end;
    if (piece_start + at - record_start > max_record) flawed(too_long_flaw, at);
  }
  if (!stopped && !skipping) {
    // The line ends left lie in a quoted cell libcsv has not handed over.
    const std::size_t begun = field_line();
    if (const std::size_t ends = scan.pass_to(size); ends != 0) {
      carried_line = begun;
      carried_ends += ends;
      plain = false;
    }
  }
  nul_carried = nul_carried || piece_has_nul;
  scan.pass_to(size);
  line = scan.line();
  after_cr = scan.after_cr();
  piece_start += size;
  return {};
}

CsvError CsvParser::finish() {
  State& s = *state_;
  if (!s.ready || s.stopped || s.skipping) return {};
  // In its strict end mode, libcsv refuses to end a quoted cell that was
  // never closed instead of handing it over with the rest of the file in it.
  s.scan.start({}, s.line, s.after_cr);
  s.plain = false;
  if (csv_fini(&s.parser, State::on_field, State::on_row_end, &s) != 0)
    return {s.field_line(), std::string(unclosed_quote_reason)};
  return {};
}

CsvError parse_csv_block(std::string_view bytes, std::size_t first_line, RecordSink& sink, char separator,
                         std::size_t max_record) {
  CsvParser parser(sink, first_line, separator, max_record);
  if (CsvError error = parser.feed(bytes)) return error;
  return parser.finish();
}

CsvError parse_csv_block(std::string_view bytes, std::size_t first_line, const RecordHandler& on_record,
                         char separator, std::size_t max_record) {
  CsvParser parser(on_record, first_line, separator, max_record);
  if (CsvError error = parser.feed(bytes)) return error;
  return parser.finish();
}

}  // namespace voran::series

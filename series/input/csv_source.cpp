#include "series/input/csv_source.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace voran::series {

namespace {

// libcsv's state between records.
constexpr int row_not_begun = 0;

// What is trimmed around a cell: spaces and tabs, or spaces alone when a tab
// separates the cells.
int space_or_tab(unsigned char c) { return c == ' ' || c == '\t'; }
int space(unsigned char c) { return c == ' '; }

bool ends_line(const char* begin, const char* end) { return end != begin && (end[-1] == '\n' || end[-1] == '\r'); }

}  // namespace

struct CsvParser::State {
  explicit State(const RecordHandler& handler) : on_record(handler) {}
  const RecordHandler& on_record;
  csv_parser parser{};
  bool ready = false;
  std::string text;                                        // the record's fields, end to end
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and length of each field
  std::size_t fields_ended = 0;  // fields handed over by libcsv, ever
  CsvRecord record;
  std::size_t line = 1;         // line of the bytes being fed
  std::size_t record_line = 1;  // line the record being built began on
  std::size_t quote_line = 0;   // line the quote of the open quoted cell opened on
  bool after_cr = false;        // the last byte fed was a CR
  bool skipping = false;        // the rest of a flawed record's line is being passed over
  bool stopped = false;

  static void on_field(void* data, std::size_t length, void* self) {
    auto& s = *static_cast<State*>(self);
    ++s.fields_ended;
    s.spans.emplace_back(s.text.size(), length);
    if (length != 0) s.text.append(static_cast<const char*>(data), length);
  }

  static void on_row_end(int, void* self) {
    auto& s = *static_cast<State*>(self);
    if (s.stopped) return;
    s.record.line = s.record_line;
    s.record.flaw = nullptr;
    s.record.fields.clear();
    for (auto [offset, length] : s.spans) s.record.fields.emplace_back(s.text.data() + offset, length);
    hand_over(s);
  }

  static void hand_over(State& s) {
    if (!s.on_record(s.record)) s.stopped = true;
    s.text.clear();
    s.spans.clear();
  }

  // The record being built is dropped and handed over as flawed; libcsv
  // starts afresh.
  void flawed(const char* flaw) {
    csv_fini(&parser, nullptr, nullptr, nullptr);
    if (stopped) return;
    record.line = record_line;
    record.flaw = flaw;
    record.fields.clear();
    hand_over(*this);
  }

  bool in_quoted_cell() const { return parser.quoted != 0 && parser.pstate != row_not_begun; }
};

char separator_of(std::string_view first_bytes) {
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  // Empty lines before the header are no records.
  first_bytes.remove_prefix(std::min(first_bytes.find_first_not_of("\r\n"), first_bytes.size()));
  for (char c : first_bytes) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

CsvParser::CsvParser(const RecordHandler& on_record, std::size_t first_line, char separator)
    : state_(std::make_unique<State>(on_record)) {
  state_->ready = csv_init(&state_->parser, CSV_STRICT | CSV_STRICT_FINI) == 0;
  if (state_->ready) {
    csv_set_delim(&state_->parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&state_->parser, separator == '\t' ? space : space_or_tab);
  }
  state_->line = state_->record_line = first_line;
}

CsvParser::~CsvParser() {
  if (state_->ready) csv_free(&state_->parser);
}

bool CsvParser::stopped() const { return state_->stopped; }

CsvError CsvParser::feed(std::string_view bytes) {
  State& s = *state_;
  if (!s.ready) return {s.line, "out of memory"};
  // Fed a line at a time (through its LF, CRLF or bare CR), so that a
  // record's first line is known: the one fed while libcsv stood between
  // records. The next LF is looked for once, not at every bare CR before it.
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  const char* newline = nullptr;  // the next LF at or after p, or end
  while (p < end && !s.stopped) {
    if (newline == nullptr || newline < p) {
      newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (newline == nullptr) newline = end;
    }
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(newline - p)));
    const char* chunk_end = cr != nullptr && cr + 1 != newline ? cr + 1 : newline == end ? end : newline + 1;
    const std::size_t length = static_cast<std::size_t>(chunk_end - p);
    if (s.skipping) {
      s.skipping = !ends_line(p, chunk_end);
    } else {
      if (s.parser.pstate == row_not_begun) s.record_line = s.line;
      const bool was_quoted = s.in_quoted_cell();
      const std::size_t fields_before = s.fields_ended;
      const std::size_t parsed = csv_parse(&s.parser, p, length, State::on_field, State::on_row_end, &s);
      if (parsed != length) {
        if (csv_error(&s.parser) != CSV_EPARSE) return {s.line, csv_strerror(csv_error(&s.parser))};
        // Strict mode stops at the offending byte: a quote in an unquoted
        // cell, or anything but a separator or line end after a closing one.
        s.flawed(p[parsed] == '"' ? stray_quote_flaw : after_quote_flaw);
        s.skipping = !ends_line(p, chunk_end);
      } else if (s.in_quoted_cell() && (!was_quoted || s.fields_ended != fields_before)) {
        s.quote_line = s.line;  // the open quoted cell began in this line
      }
    }
    // A chunk holds one line end at most, at its end (an LF, a CRLF or a
    // bare CR): counted without going over the line again. An LF alone
    // after a CR that ended the bytes before was counted with that CR.
    const char last = chunk_end[-1];
    if (last == '\r' || (last == '\n' && !(s.after_cr && length == 1))) ++s.line;
    s.after_cr = last == '\r';
    p = chunk_end;
  }
  return {};
}

std::size_t count_line_ends(std::string_view bytes, bool& after_cr) {
  if (bytes.empty()) return 0;
  std::size_t ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (after_cr && bytes.front() == '\n') --ends;  // its CR ended the bytes before
  // A CR counts unless an LF follows it here (then the LF counts).
  for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos; cr = bytes.find('\r', cr + 1))
    if (cr + 1 == bytes.size() || bytes[cr + 1] != '\n') ++ends;
  after_cr = bytes.back() == '\r';
  return ends;
}

CsvError CsvParser::finish() {
  State& s = *state_;
  if (!s.ready || s.stopped) return {};
  // In its strict end mode, libcsv refuses to end a quoted cell that was
  // never closed instead of handing it over with the rest of the file in it.
  if (csv_fini(&s.parser, State::on_field, State::on_row_end, &s) != 0)
    return {s.quote_line, std::string(unclosed_quote_reason)};
  return {};
}

CsvError parse_csv_block(std::string_view bytes, std::size_t first_line, const RecordHandler& on_record,
                         char separator) {
  CsvParser parser(on_record, first_line, separator);
  if (CsvError error = parser.feed(bytes)) return error;
  return parser.finish();
}

}  // namespace voran::series

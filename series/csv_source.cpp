#include "series/csv_source.h"

#include <csv.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace voran::series {

namespace {

// libcsv's state between records.
constexpr int row_not_begun = 0;

int no_spaces(unsigned char) { return 0; }

}  // namespace

struct CsvParser::State {
  explicit State(const RecordHandler& handler) : on_record(handler) {}
  const RecordHandler& on_record;
  csv_parser parser{};
  bool ready = false;
  std::string text;                                        // the record's fields, end to end
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and length of each field
  CsvRecord record;
  std::size_t line = 1;         // line of the bytes being fed
  std::size_t record_line = 1;  // line the record being built began on
  bool after_cr = false;        // the last byte fed was a CR
  bool stopped = false;

  static void on_field(void* data, std::size_t length, void* self) {
    auto& s = *static_cast<State*>(self);
    s.spans.emplace_back(s.text.size(), length);
    if (length != 0) s.text.append(static_cast<const char*>(data), length);
  }

  static void on_row_end(int, void* self) {
    auto& s = *static_cast<State*>(self);
    if (s.stopped) return;
    s.record.line = s.record_line;
    s.record.fields.clear();
    for (auto [offset, length] : s.spans) s.record.fields.emplace_back(s.text.data() + offset, length);
    if (!s.on_record(s.record)) s.stopped = true;
    s.text.clear();
    s.spans.clear();
  }
};

CsvParser::CsvParser(const RecordHandler& on_record, std::size_t first_line)
    : state_(std::make_unique<State>(on_record)) {
  state_->ready = csv_init(&state_->parser, 0) == 0;
  if (state_->ready) csv_set_space_func(&state_->parser, no_spaces);
  state_->line = state_->record_line = first_line;
}

CsvParser::~CsvParser() {
  if (state_->ready) csv_free(&state_->parser);
}

bool CsvParser::stopped() const { return state_->stopped; }

std::string CsvParser::feed(std::string_view bytes) {
  State& s = *state_;
  if (!s.ready) return "out of memory";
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
    if (s.parser.pstate == row_not_begun) s.record_line = s.line;
    const std::size_t length = static_cast<std::size_t>(chunk_end - p);
    if (csv_parse(&s.parser, p, length, State::on_field, State::on_row_end, &s) != length)
      return csv_strerror(csv_error(&s.parser));
    s.line += count_line_ends({p, length}, s.after_cr);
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

void CsvParser::finish() {
  if (state_->ready && !state_->stopped) csv_fini(&state_->parser, State::on_field, State::on_row_end, state_.get());
}

std::string parse_csv_block(std::string_view bytes, std::size_t first_line, const RecordHandler& on_record) {
  CsvParser parser(on_record, first_line);
  if (std::string error = parser.feed(bytes); !error.empty()) return error;
  parser.finish();
  return {};
}

}  // namespace voran::series

// Fuzzes the series CSV reader with any bytes. The first byte gives the size
// of the blocks the stream is cut into (small, so that a few bytes already
// make many blocks) and after how many records a second whole-stream reading
// is told to stop. The rest is the file, read with the separator its header
// line holds most, as voran-series reads it.
//
// The file read as voran-series reads it (decoded to UTF-8 piece by piece,
// blocks that parse on their own, and the pieces after the first quote fed to
// one parser) gives the same records, on the same lines, as the whole stream
// decoded at once and fed to one parser, whatever the line ends (LF, CRLF,
// bare CR); a file that is no text fails both ways, and every field is valid
// UTF-8. Lines exist and never go back; a stop request is obeyed. The
// quoting rules hold, as a plain scan of the bytes sees them: a quote left
// open at the end is an error on the line it opened (so a run never sums
// such a file), exactly the records with a stray quote, text after a
// closing quote or a NUL are flawed, and each record names its first cell
// that runs over lines with the lines its quote opened and closed on. Every
// cell then goes through the series' reading of a typed number, and the
// cache of readings gives the same verdict as a reading of its own. Each
// record's first fields, taken as a row's outcome cells, are read or turned
// away with a column and a reason, never read into a value out of range.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "series/input/csv_source.h"
#include "series/core/outcome_case.h"
#include "series/core/outcome_row.h"
#include "series/core/reading.h"
#include "series/input/row_blocks.h"
#include "series/input/text_encoding.h"

namespace {

using voran::series::CsvRecord;

struct Record {
  std::size_t line;
  std::vector<std::string> fields;
  const char* flaw;
  voran::series::QuoteSpan quote;
  bool operator==(const Record&) const = default;
};

struct Collected {
  std::vector<Record> records;
  voran::series::CsvError error;
};

voran::series::RecordHandler collect_into(std::vector<Record>& records) {
  return [&records](const CsvRecord& record) {
    records.push_back({record.line, {record.fields.begin(), record.fields.end()}, record.flaw, record.quote});
    return true;
  };
}

// The quoting of a text as a byte-by-byte scan sees it: the lines of the
// records that are flawed (by their quoting, after which the rest of the
// line is passed over, or by a NUL), the first cell over lines of each
// record that has one, and the line of a quote left open at the end (0:
// none).
struct Quoting {
  std::vector<std::size_t> flawed_lines;
  std::vector<std::pair<std::size_t, voran::series::QuoteSpan>> spans;  // by record line
  std::size_t open_quote_line = 0;
};

// Spaces and tabs around a cell, outside its quotes, are passed over (tabs
// only when they do not separate the cells): a quote after them still opens
// the cell, but after a closing quote and spaces a quote is a stray one.
Quoting scan_quoting(std::string_view text, char separator) {
  enum class At { between_records, cell_start, plain_cell, quoted_cell, after_quote, after_quote_space, skipping };
  Quoting out;
  At at = At::between_records;
  std::size_t line = 1, record_line = 1, quote_line = 0, close_line = 0;
  bool nul = false, cell_over_lines = false;
  voran::series::QuoteSpan span;
  const auto end_cell = [&] {
    if (cell_over_lines && !span) span = {quote_line, close_line, true};
    cell_over_lines = false;
  };
  const auto end_record = [&](bool flawed) {
    if (flawed) out.flawed_lines.push_back(record_line);
    if (span) out.spans.emplace_back(record_line, span);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool line_end = c == '\n' || c == '\r';
    const bool blank = c == ' ' || (c == '\t' && separator != '\t');
    const auto flaw = [&] {
      end_record(true);
      at = At::skipping;
    };
    if (at == At::between_records && !line_end) {
      record_line = line;
      nul = false;
      span = {};
      at = At::cell_start;
    }
    if (c == '\0' && (at == At::cell_start || at == At::plain_cell || at == At::quoted_cell)) nul = true;
    switch (at) {
      case At::between_records: break;
      case At::skipping:
        if (line_end) at = At::between_records;
        break;
      case At::cell_start:
        if (c == '"') at = At::quoted_cell, quote_line = line;
        else if (line_end) at = At::between_records, end_record(nul);
        else if (c != separator && !blank) at = At::plain_cell;
        break;
      case At::plain_cell:
        if (c == '"') flaw();
        else if (c == separator) at = At::cell_start;
        else if (line_end) at = At::between_records, end_record(nul);
        break;
      case At::quoted_cell:
        if (c == '"') at = At::after_quote, close_line = line;
        else if (line_end) cell_over_lines = true;
        break;
      case At::after_quote:
      case At::after_quote_space:
        if (c == '"' && at == At::after_quote) {
          at = At::quoted_cell;
        } else if (c == separator || line_end) {
          end_cell();
          at = c == separator ? At::cell_start : At::between_records;
          if (line_end) end_record(nul);
        } else if (blank) {
          at = At::after_quote_space;
        } else {
          end_cell();
          flaw();
        }
        break;
    }
    if (c == '\n' ? i == 0 || text[i - 1] != '\r' : c == '\r') ++line;
  }
  if (at == At::quoted_cell) {
    out.open_quote_line = quote_line;
  } else if (at != At::between_records && at != At::skipping) {
    // The last record, without its line end.
    if (at == At::after_quote || at == At::after_quote_space) end_cell();
    end_record(nul);
  }
  return out;
}

// The whole stream as UTF-8, or the decoder's reason.
std::string decode_whole(std::string_view bytes, std::string& error) {
  voran::series::TextDecoder decoder;
  std::string scratch;
  std::string text(decoder.decode(bytes, scratch));
  if (decoder.error().empty()) text += decoder.finish(scratch);
  error = decoder.error();
  return text;
}

Collected read_whole(std::string_view text, char separator) {
  Collected out;
  out.error = voran::series::parse_csv_block(text, 1, collect_into(out.records), separator);
  return out;
}

Collected read_in_blocks(std::string_view text, std::size_t block_size, char separator) {
  Collected out;
  // fmemopen refuses an empty buffer; an empty stream is /dev/null's.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(
      text.empty() ? std::fopen("/dev/null", "rb") : fmemopen(const_cast<char*>(text.data()), text.size(), "rb"),
      &std::fclose);
  if (!stream) std::abort();
  const voran::series::RecordHandler handler = collect_into(out.records);
  voran::series::RowBlocks blocks(stream.get(), block_size);
  voran::series::RowBlock block;
  std::unique_ptr<voran::series::CsvParser> rest;
  while (!out.error && blocks.next(block)) {
    if (block.on_its_own) {
      if (rest) std::abort();  // once in pieces, always in pieces
      out.error = voran::series::parse_csv_block(block.bytes, block.first_line, handler, separator);
    } else {
      if (!rest) rest = std::make_unique<voran::series::CsvParser>(handler, block.first_line, separator);
      out.error = rest->feed(block.bytes);
    }
  }
  // A memory stream cannot fail to be read: only to be text.
  if (!blocks.error().empty()) out.error = {blocks.error_line(), blocks.error()};
  if (rest && !out.error) out.error = rest->finish();
  return out;
}

bool finite(voran::series::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The record's first fields as a row's outcome cells (the rest empty), read
// with and without mirroring: read, or turned away with a column and a
// reason; never a value out of range or a figure that is not finite.
void take_outcome_cells(const Record& record, voran::series::ReadingCache& cache) {
  using namespace voran::series;
  OutcomeTexts texts{};
  for (std::size_t i = 0; i < texts.size() && i < record.fields.size(); ++i) texts[i] = record.fields[i];
  OutcomeSettings settings;
  settings.target = Astigmatism{0.5, 90};
  for (bool mirror : {false, true}) {
    OutcomeRow row;
    std::size_t column = 0;
    std::string reason;
    if (!take_outcome_row(texts, cache, settings, mirror, row, column, reason)) {
      if (reason.empty() || column >= texts.size()) std::abort();
      continue;
    }
    if (!(row.vertex_mm >= 0 && row.vertex_mm <= 20)) std::abort();
    for (const auto& r : {row.pre_refraction, row.post_refraction})
      if (r && !(std::fabs(r->sphere) <= 30 && std::fabs(r->cylinder) <= 15 && r->axis >= 0 && r->axis < 180))
        std::abort();
    const OutcomeCase c = outcome_case(row, CaseVectors{});
    if (c.prediction_error && !finite(*c.prediction_error)) std::abort();
    if (c.refractive && !finite(c.refractive->dv)) std::abort();
  }
  (void)eye_of(texts[eye_column]);
}

bool same_reading(const voran::series::Reading& a, const voran::series::Reading& b) {
  return a.status == b.status && std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t block_size = 1 + (data[0] & 31);
  const std::size_t stop_after = data[0] >> 5;  // 0: never
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string decode_error;
  const std::string decoded = decode_whole(bytes, decode_error);
  const char separator = voran::series::separator_of(decoded);
  if (!decode_error.empty()) {
    if (read_in_blocks(bytes, block_size, separator).error.reason != decode_error) std::abort();
    return 0;
  }
  const std::string_view text = decoded;
  // LF, CRLF and a bare CR each end a line.
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ? 1 : 0;

  const Collected whole = read_whole(text, separator);
  std::size_t last_line = 1;
  for (const Record& record : whole.records) {
    if (record.line < last_line || record.line > lines) std::abort();
    last_line = record.line;
  }
  const Collected in_blocks = read_in_blocks(bytes, block_size, separator);
  if (in_blocks.error != whole.error || in_blocks.records != whole.records) std::abort();

  const std::string_view body = text;
  const Quoting quoting = scan_quoting(body, separator);
  if (quoting.open_quote_line != 0
          ? whole.error != voran::series::CsvError{quoting.open_quote_line,
                                                   std::string(voran::series::unclosed_quote_reason)}
          : static_cast<bool>(whole.error))
    std::abort();
  std::vector<std::size_t> flawed_lines;
  std::vector<std::pair<std::size_t, voran::series::QuoteSpan>> spans;
  for (const Record& record : whole.records) {
    if (record.flaw != nullptr) flawed_lines.push_back(record.line);
    if (record.flaw != nullptr && !record.fields.empty()) std::abort();
    if (record.quote) spans.emplace_back(record.line, record.quote);
  }
  if (flawed_lines != quoting.flawed_lines) std::abort();
  if (quoting.open_quote_line == 0 && spans != quoting.spans) std::abort();

  if (stop_after != 0) {
    std::size_t taken = 0;
    // The parser keeps a reference to its handler.
    const voran::series::RecordHandler stop = [&](const CsvRecord&) {
      if (taken >= stop_after) std::abort();  // read on after a stop
      return ++taken != stop_after;
    };
    voran::series::CsvParser parser(stop, 1, separator);
    parser.feed(body);
    parser.finish();
    if (taken != std::min(stop_after, whole.records.size())) std::abort();
  }

  voran::series::ReadingCache cache;
  for (const Record& record : whole.records) {
    for (const std::string& field : record.fields)
      if (!voran::series::is_utf8(field) || !same_reading(cache.read(field), voran::series::read_typed_reading(field))) std::abort();
    take_outcome_cells(record, cache);
  }
  return 0;
}

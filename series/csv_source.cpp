#include "series/csv_source.h"

#include <csv.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace voran::series {

namespace {

// libcsv's state between records.
constexpr int row_not_begun = 0;

int no_spaces(unsigned char) { return 0; }

struct Reader {
  const RecordHandler& on_record;
  std::string text;                                  // the record's fields, end to end
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and length of each field
  CsvRecord record;
  std::size_t line = 1;        // line of the bytes being fed
  std::size_t record_line = 1; // line the record being built began on
  bool stopped = false;

  static void on_field(void* data, std::size_t length, void* self) {
    auto& r = *static_cast<Reader*>(self);
    r.spans.emplace_back(r.text.size(), length);
    if (length != 0) r.text.append(static_cast<const char*>(data), length);
  }

  static void on_row_end(int, void* self) {
    auto& r = *static_cast<Reader*>(self);
    if (r.stopped) return;
    r.record.line = r.record_line;
    r.record.fields.clear();
    for (auto [offset, length] : r.spans) r.record.fields.emplace_back(r.text.data() + offset, length);
    if (!r.on_record(r.record)) r.stopped = true;
    r.text.clear();
    r.spans.clear();
  }
};

}  // namespace

std::string read_csv(std::FILE* stream, const RecordHandler& on_record, const ProgressHandler& on_progress) {
  csv_parser parser;
  if (csv_init(&parser, 0) != 0) return "out of memory";
  std::unique_ptr<csv_parser, decltype(&csv_free)> owner(&parser, &csv_free);
  csv_set_space_func(&parser, no_spaces);

  Reader reader{on_record, {}, {}, {}, 1, 1, false};
  constexpr std::size_t block_size = 1 << 20;
  std::unique_ptr<char[]> block(new char[block_size]);
  std::uint64_t total = 0;
  bool first_block = true;
  while (!reader.stopped) {
    std::size_t got = std::fread(block.get(), 1, block_size, stream);
    if (got == 0) break;
    total += got;
    const char* p = block.get();
    const char* end = p + got;
    if (first_block && got >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    first_block = false;
    // Fed a line at a time, so that a record's first line is known: the one
    // fed while libcsv stood between records.
    while (p < end && !reader.stopped) {
      const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* chunk_end = newline != nullptr ? newline + 1 : end;
      if (parser.pstate == row_not_begun) reader.record_line = reader.line;
      const std::size_t length = static_cast<std::size_t>(chunk_end - p);
      if (csv_parse(&parser, p, length, Reader::on_field, Reader::on_row_end, &reader) != length)
        return csv_strerror(csv_error(&parser));
      if (newline != nullptr) ++reader.line;
      p = chunk_end;
    }
    if (on_progress) on_progress(total);
  }
  if (std::ferror(stream)) return std::strerror(errno != 0 ? errno : EIO);
  if (!reader.stopped) csv_fini(&parser, Reader::on_field, Reader::on_row_end, &reader);
  return {};
}

}  // namespace voran::series

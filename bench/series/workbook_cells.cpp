// Streams every cell of a table and says how many rows and cells it read and
// how long it took: a workbook through its reader (the first sheet), or a CSV
// file through the CSV reader, as voran-series reads each. The benchmark
// bench/series/workbook.sh compares the two on the same table.
//
//   workbook_cells FILE
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "series/input/csv_source.h"
#include "series/input/file_kind.h"
#include "series/input/row_blocks.h"
#include "series/input/workbook.h"

namespace {

using namespace voran::series;

struct Counts {
  std::size_t rows = 0, cells = 0, bytes = 0;
};

bool read_workbook(const std::string& path, Counts& counts) {
  WorkbookError error;
  std::unique_ptr<Workbook> workbook = open_workbook(path, error);
  if (!workbook || !workbook->open_sheet("")) {
    std::fprintf(stderr, "%s\n", workbook_message(path, workbook ? workbook->error() : error).c_str());
    return false;
  }
  SheetRow row;
  while (workbook->next_row(row)) {
    ++counts.rows;
    counts.cells += row.cells.size();
    for (const SheetCell& cell : row.cells) counts.bytes += cell.text.size();
  }
  if (workbook->error()) {
    std::fprintf(stderr, "%s\n", workbook_message(path, workbook->error()).c_str());
    return false;
  }
  return true;
}

bool read_csv(const std::string& path, Counts& counts) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!stream) return false;
  RowBlocks blocks(stream.get());
  RowBlock block;
  const RecordHandler count = [&](const CsvRecord& record) {
    ++counts.rows;
    counts.cells += record.fields.size();
    for (std::string_view field : record.fields) counts.bytes += field.size();
    return true;
  };
  std::unique_ptr<CsvParser> rest;
  while (blocks.next(block)) {
    if (block.on_its_own) {
      if (parse_csv_block(block.bytes, block.first_line, count)) return false;
    } else {
      if (!rest) rest = std::make_unique<CsvParser>(count, block.first_line);
      if (rest->feed(block.bytes)) return false;
    }
  }
  return blocks.error().empty() && !(rest && rest->finish());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: workbook_cells FILE\n");
    return 2;
  }
  const std::string path = argv[1];
  const auto start = std::chrono::steady_clock::now();
  Counts counts;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> probe(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!probe) {
    std::fprintf(stderr, "%s: cannot be opened\n", path.c_str());
    return 1;
  }
  const FileKindFound kind = file_kind_of(fileno(probe.get()));
  probe.reset();
  const bool ok = is_workbook(kind.kind) ? read_workbook(path, counts) : read_csv(path, counts);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ok) return 1;
  std::printf("%s: %zu rows, %zu cells, %zu bytes of text in %.3f s\n", is_workbook(kind.kind) ? "workbook" : "csv",
              counts.rows, counts.cells, counts.bytes, seconds);
  return 0;
}

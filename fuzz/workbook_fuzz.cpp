// Fuzzes the workbook readers with any bytes. The first byte chooses the
// reader (bits 0-1: .xlsx, .ods, or the kind file_kind finds) and the sheet
// (bits 2-3: the first, "1", "2" or "Sheet1"); the rest is the file, read
// from memory as voran-series reads a file it was given: truncated and
// corrupt archives, huge shared-string tables, bad XML, repeats.
//
// The .xls reader is left out: its bytes are libfreexl's to read, and
// libfreexl 1.0.6 reads past a buffer of its own on crafted files (a stack
// over-read AddressSanitizer reports inside its iconv call), which no code
// of ours can mend. file_kind still sees such files.
//
// Nothing crashes, hangs or leaks; a fault is one line of valid UTF-8. Every
// row handed over has a number above the one before, within the sheet's
// rows, and cells up to its last value, within the sheet's columns; every
// cell text is valid UTF-8 of at most a cell's length, empty exactly when
// the cell is; a number's text reads back as a number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "series/input/cell_text.h"
#include "series/input/file_kind.h"
#include "series/input/text_encoding.h"
#include "series/input/workbook.h"

namespace {

using namespace voran::series;

// Rows read at most: a row of values repeated a million times is the
// readers' to bound (max_repeated_cells), and a unit test's to check.
constexpr std::size_t most_rows = 1 << 14;

void check_line(const std::string& line) {
  if (line.empty() || line.find('\n') != std::string::npos || !is_utf8(line)) std::abort();
}

void check_row(const SheetRow& row, std::size_t last) {
  if (row.number <= last || row.number > max_sheet_rows) std::abort();
  if (row.cells.empty() || row.cells.size() > max_sheet_columns) std::abort();
  if (row.cells.back().kind == CellKind::empty) std::abort();
  for (const SheetCell& cell : row.cells) {
    if ((cell.kind == CellKind::empty) != cell.text.empty()) std::abort();
    if (cell.text.size() > max_cell_bytes || !is_utf8(cell.text)) std::abort();
    if (cell.kind == CellKind::number && !stored_number(cell.text)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static const FileKind kinds[] = {FileKind::xlsx, FileKind::ods, FileKind::xlsx};
  static const char* const choices[] = {"", "1", "2", "Sheet1"};

  const FileKindFound found = file_kind_of(bytes);
  if ((found.kind == FileKind::other) == found.what.empty() || !is_utf8(found.what)) std::abort();
  const FileKind kind = (data[0] & 3) == 3 ? found.kind : kinds[data[0] & 3];
  if (kind != FileKind::xlsx && kind != FileKind::ods) return 0;

  WorkbookError error;
  std::unique_ptr<Workbook> workbook = open_workbook(bytes, kind, error);
  if (!workbook) {
    check_line(workbook_message("f", error));
    return 0;
  }
  std::vector<std::string> names;
  if (workbook->sheet_names(names)) {
    for (const std::string& name : names)
      if (!is_utf8(name)) std::abort();
  }
  if (!workbook->open_sheet(choices[(data[0] >> 2) & 3])) {
    check_line(workbook_message("f", workbook->error()));
    return 0;
  }
  if (!is_utf8(workbook->sheet_name())) std::abort();
  SheetRow row;
  std::size_t last = 0;
  for (std::size_t rows = 0; rows < most_rows && workbook->next_row(row); ++rows) {
    check_row(row, last);
    last = row.number;
  }
  if (workbook->error()) {
    check_line(workbook_message("f", workbook->error()));
    // A fault ends the sheet.
    if (workbook->next_row(row)) std::abort();
  }
  return 0;
}

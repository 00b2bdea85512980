// workbook: a spreadsheet file read as a table. Opened from a descriptor or
// from memory once its kind is known (file_kind), it lists its sheets,
// reads the first one or the one a --sheet names (by name, or by its
// 1-based number when no sheet bears that name), and hands over that sheet's
// rows one at a time, each with its sheet row number; a row without a value
// is passed over (its number is skipped). A formula cell gives the value
// the sheet was saved with. Rows stream: memory does not grow with the
// sheet (the limits of each kind are in its reader's header).
//
// A fault is one line: the sheet and row where there is one
// (series.xlsx:Sheet1:12: ...), never a crash or a hang.
//
// Needs: sheet_row, file_kind; the readers: xlsx_workbook, ods_workbook,
// xls_workbook.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "series/input/file_kind.h"
#include "series/input/sheet_row.h"

namespace voran::series {

struct WorkbookError {
  std::string sheet;    // empty before a sheet is chosen
  std::size_t row = 0;  // 0 where no row applies
  std::string reason;
  explicit operator bool() const { return !reason.empty(); }
};

// FILE:SHEET:ROW: REASON, leaving out what does not apply.
std::string workbook_message(std::string_view file, const WorkbookError& error);

class Workbook {
 public:
  virtual ~Workbook() = default;
  // The names of the sheets in their order; false on a fault (error()).
  virtual bool sheet_names(std::vector<std::string>& names) = 0;
  // Begins reading a sheet: the first for an empty choice, else the sheet
  // of that name, else the sheet of that number. False on a fault or when
  // there is no such sheet (the reason names the sheets there are).
  virtual bool open_sheet(std::string_view choice) = 0;
  // The next row that holds a value; false at the end of the sheet or on a
  // fault (error() says which).
  virtual bool next_row(SheetRow& row) = 0;
  const std::string& sheet_name() const { return sheet_; }
  const WorkbookError& error() const { return error_; }
  // False where the library beneath reads no formula's saved value (.xls:
  // such cells come out empty), so that a missing value can say why.
  virtual bool reads_formula_values() const { return true; }

 protected:
  bool fail(std::size_t row, std::string reason);
  std::string sheet_;
  WorkbookError error_;
};

// The reader of a workbook of that kind (xlsx, ods or xls), from a seekable
// file (the descriptor is the caller's still) or from bytes that outlive
// it; null with the reason on a fault.
std::unique_ptr<Workbook> open_workbook(int fd, FileKind kind, WorkbookError& error);
std::unique_ptr<Workbook> open_workbook(std::string_view bytes, FileKind kind, WorkbookError& error);
// A file by its name: its kind from its first bytes, then its reader; a
// file that is no workbook (text too) is refused naming what it is.
std::unique_ptr<Workbook> open_workbook(const std::string& path, WorkbookError& error);

// The index (0-based) a choice picks among the sheets: the sheet of that
// name, else the sheet of that number; none with the reason.
std::optional<std::size_t> choose_sheet(const std::vector<std::string>& names, std::string_view choice,
                                        std::string& reason);

}  // namespace voran::series

// xls_workbook: the reader of an .xls (BIFF, in an OLE2 compound file)
// workbook through libfreexl. libfreexl opens files by name only: a
// descriptor is opened again through /proc/self/fd, bytes in memory are
// copied into an anonymous memory file first. It reads the whole workbook
// at once, so memory follows the file's size, which the format bounds
// (65,536 rows of 256 columns a sheet). Numbers are handed over as the
// shortest text of their double, dates and times as ISO 8601 (libfreexl
// tells them by their number format); a file protected by a password, or a
// compound file that holds no workbook (a .doc, say), is refused.
// libfreexl 1.0 reads no formula's saved value: such a cell is empty
// (reads_formula_values() says so).
//
// Needs: workbook, cell_text, libfreexl.
#pragma once

#include <memory>
#include <string_view>

#include "series/input/workbook.h"

namespace voran::series {

std::unique_ptr<Workbook> open_xls(int fd, WorkbookError& error);
std::unique_ptr<Workbook> open_xls(std::string_view bytes, WorkbookError& error);

}  // namespace voran::series

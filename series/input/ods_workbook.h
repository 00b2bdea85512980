// ods_workbook: the reader of an .ods (OpenDocument) spreadsheet, streaming
// its content.xml. A cell's value is its office:value-type's: float,
// percentage and currency numbers from office:value, dates from
// office:date-value, times from office:time-value, booleans, strings (the
// office:string-value, else the cell's paragraphs joined by line ends); a
// formula's error is an error cell; comments and drawings in a cell are no
// part of its text.
//
// Repeats cost nothing while they are empty: a row or a run of cells
// repeated without a value only moves the row or column number on (the
// 1,048,000 formatted empty rows a sheet ends with are one step, and are
// never handed over). A row with values repeated N times is handed over N
// times; a sheet whose repeats would make more than max_repeated_cells
// cells, a value beyond column XFD or row 1,048,576, is refused.
//
// Sheets are found by reading on through content.xml: choosing a sheet by
// its number, or listing the names, reads the whole of it once more.
//
// Needs: workbook, xml_stream, zip_archive, cell_text.
#pragma once

#include <cstddef>
#include <memory>

#include "series/input/workbook.h"
#include "series/input/zip_archive.h"

namespace voran::series {

inline constexpr std::size_t max_repeated_cells = std::size_t(1) << 28;

std::unique_ptr<Workbook> open_ods(std::unique_ptr<ZipArchive> archive, WorkbookError& error);

}  // namespace voran::series

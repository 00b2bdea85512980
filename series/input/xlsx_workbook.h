// xlsx_workbook: the reader of an .xlsx (Office Open XML) workbook. The
// sheet's XML is pushed through the SAX parser (xml_events) a piece at a
// time, the rows each piece finishes waiting until they are handed over, so
// memory stays within a piece's rows; the shared strings are held (limits in
// xlsx_parts.h), the styles only as one flag a style (does it show a date).
// A number shown as a date is handed over as its date; a string, an inline
// string and a formula's text are texts; a formula's error is an error
// cell. Rows and cells the file leaves out are gaps; rows or cells out of
// order, a cell beyond column XFD or a row beyond 1,048,576 are faults.
//
// Needs: workbook, xlsx_parts, xml_events, zip_archive.
#pragma once

#include <memory>

#include "series/input/workbook.h"
#include "series/input/zip_archive.h"

namespace voran::series {

std::unique_ptr<Workbook> open_xlsx(std::unique_ptr<ZipArchive> archive, WorkbookError& error);

}  // namespace voran::series

// file_kind: what a file is, from its bytes rather than its name: text
// (UTF-8, UTF-16 or Windows-1252; text_encoding reads it), an .xlsx (a zip
// holding xl/workbook.xml), an .ods (a zip whose mimetype is an OpenDocument
// spreadsheet's), an .xls (an OLE2 compound file; whether it holds a
// workbook is known once it is opened), or something else named for what
// it is ("a PDF document", "a zip archive without a workbook"), never
// guessed to be a table in some encoding.
//
// Needs: libzip (zip_archive).
#pragma once

#include <string>
#include <string_view>

namespace voran::series {

enum class FileKind { text, xlsx, ods, xls, other };

struct FileKindFound {
  FileKind kind = FileKind::text;
  std::string what;  // for other: what the file is, as a message says it
};

// How many first bytes tell text from the kinds named by their start.
inline constexpr std::size_t file_kind_prefix = 512;

// True when the first bytes begin a zip archive or an OLE2 compound file:
// the whole file is then needed to tell its kind (from standard input,
// read it all first).
bool needs_whole_file(std::string_view first_bytes);

// The kind of a whole file in memory.
FileKindFound file_kind_of(std::string_view bytes);
// The kind of a seekable file; its offset is left where it was.
FileKindFound file_kind_of(int fd);

bool is_workbook(FileKind kind);

}  // namespace voran::series

#include "series/input/file_kind.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "series/input/text_encoding.h"
#include "series/input/zip_archive.h"

namespace voran::series {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view zip_magic = "PK\x03\x04";
constexpr std::string_view empty_zip_magic = "PK\x05\x06";
constexpr std::string_view compound_magic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view ods_mimetype = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view opendocument_mimetype = "application/vnd.oasis.opendocument.";

struct Magic {
  std::string_view start;
  const char* what;
};

// Files named by their first bytes. Text-like ones are looked for after a
// byte-order mark and white space.
constexpr Magic binary_magics[] = {
    {"%PDF-"sv, "a PDF document"},
    {"\x1F\x8B"sv, "a gzip-compressed file"},
    {"\x89PNG\r\n\x1A\n"sv, "a PNG picture"},
    {"\xFF\xD8\xFF"sv, "a JPEG picture"},
    {"GIF87a"sv, "a GIF picture"},
    {"GIF89a"sv, "a GIF picture"},
    {"II*\0"sv, "a TIFF picture"},
    {"MM\0*"sv, "a TIFF picture"},
    {"\xFD" "7zXZ\0"sv, "an xz-compressed file"},
    {"7z\xBC\xAF\x27\x1C"sv, "a 7z archive"},
    {"Rar!\x1A\x07"sv, "a RAR archive"},
    {"\x28\xB5\x2F\xFD"sv, "a zstd-compressed file"},
    {"\x7F" "ELF"sv, "a program (ELF)"},
    {"SQLite format 3\0"sv, "an SQLite database"},
};
constexpr Magic text_magics[] = {
    {"{\\rtf"sv, "an RTF document"},
    {"<?xml"sv, "an XML document, not a table"},
    {"<!doctype html"sv, "an HTML page (some programs save a table as one under an .xls name: open it in a "
                       "spreadsheet program and save it as .xlsx or CSV)"},
    {"<html"sv, "an HTML page (some programs save a table as one under an .xls name: open it in a spreadsheet "
              "program and save it as .xlsx or CSV)"},
};

bool starts_with(std::string_view bytes, std::string_view start) { return bytes.substr(0, start.size()) == start; }

bool starts_with_any_case(std::string_view bytes, std::string_view start) {
  if (bytes.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (char(bytes[i] | 0x20) != start[i] && bytes[i] != start[i]) return false;
  return true;
}

FileKindFound other(std::string what) { return {FileKind::other, std::move(what)}; }

// Named by its first bytes, or text; zip archives and compound files are
// told apart by what they hold.
FileKindFound by_first_bytes(std::string_view bytes) {
  if (starts_with(bytes, compound_magic)) return {FileKind::xls, {}};
  for (const Magic& magic : binary_magics)
    if (starts_with(bytes, magic.start)) return other(magic.what);
  if (starts_with(bytes, "BZh") && bytes.size() >= 10 && bytes[3] >= '1' && bytes[3] <= '9' &&
      bytes.substr(4, 6) == "\x31\x41\x59\x26\x53\x59")
    return other("a bzip2-compressed file");
  if (starts_with(bytes, "RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") return other("a WebP picture");
  std::string_view text = bytes;
  if (starts_with(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  for (const Magic& magic : text_magics)
    if (starts_with_any_case(text, magic.start)) return other(magic.what);
  return {FileKind::text, {}};
}

FileKindFound by_contents(const ZipArchive& archive) {
  std::string mimetype, error;
  if (archive.contains("mimetype") && archive.read_whole("mimetype", 256, mimetype, error)) {
    while (!mimetype.empty() && (mimetype.back() == '\n' || mimetype.back() == '\r' || mimetype.back() == ' '))
      mimetype.pop_back();
    if (mimetype == ods_mimetype || mimetype == std::string(ods_mimetype) + "-template") return {FileKind::ods, {}};
    if (starts_with(mimetype, opendocument_mimetype))
      return other("an OpenDocument file that is no spreadsheet (" + valid_utf8(mimetype) + ")");
  }
  if (archive.contains("xl/workbook.xml")) return {FileKind::xlsx, {}};
  if (archive.contains("xl/workbook.bin"))
    return other("a binary workbook (.xlsb), which this program does not read: save it as .xlsx");
  if (archive.contains("word/document.xml")) return other("a word-processor document (.docx)");
  if (archive.contains("ppt/presentation.xml")) return other("a presentation (.pptx)");
  return other("a zip archive without a workbook");
}

bool is_zip(std::string_view first_bytes) {
  return starts_with(first_bytes, zip_magic) || starts_with(first_bytes, empty_zip_magic);
}

}  // namespace

bool needs_whole_file(std::string_view first_bytes) {
  return is_zip(first_bytes) || starts_with(first_bytes, compound_magic);
}

FileKindFound file_kind_of(std::string_view bytes) {
  if (!is_zip(bytes)) return by_first_bytes(bytes.substr(0, file_kind_prefix));
  std::string error;
  const std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, error);
  return archive ? by_contents(*archive) : other("a damaged zip archive (" + error + ")");
}

FileKindFound file_kind_of(int fd) {
  char first[file_kind_prefix];
  ssize_t n;
  do n = pread(fd, first, sizeof first, 0);
  while (n < 0 && errno == EINTR);
  // A pipe cannot be looked into without taking its bytes: text, unless
  // its reader finds otherwise (needs_whole_file).
  if (n <= 0) return {FileKind::text, {}};
  const std::string_view bytes(first, static_cast<std::size_t>(n));
  if (!is_zip(bytes)) return by_first_bytes(bytes);
  // libzip moves the offset the duplicate shares.
  const off_t offset = lseek(fd, 0, SEEK_CUR);
  std::string error;
  FileKindFound found;
  if (const std::unique_ptr<ZipArchive> archive = ZipArchive::open(fd, error)) found = by_contents(*archive);
  else found = other("a damaged zip archive (" + error + ")");
  if (offset >= 0) lseek(fd, offset, SEEK_SET);
  return found;
}

bool is_workbook(FileKind kind) { return kind == FileKind::xlsx || kind == FileKind::ods || kind == FileKind::xls; }

}  // namespace voran::series

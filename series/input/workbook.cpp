#include "series/input/workbook.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

#include "series/input/ods_workbook.h"
#include "series/input/text_encoding.h"
#include "series/input/xls_workbook.h"
#include "series/input/xlsx_workbook.h"
#include "series/input/zip_archive.h"

namespace voran::series {

std::string workbook_message(std::string_view file, const WorkbookError& error) {
  std::string line(file);
  if (!error.sheet.empty()) (line += ':') += error.sheet;
  if (error.row != 0) (line += ':') += std::to_string(error.row);
  return line + ": " + error.reason;
}

bool Workbook::fail(std::size_t row, std::string reason) {
  if (!error_) error_ = {sheet_, row, std::move(reason)};
  return false;
}

std::optional<std::size_t> choose_sheet(const std::vector<std::string>& names, std::string_view choice,
                                        std::string& reason) {
  if (names.empty()) {
    reason = "the workbook holds no sheet";
    return std::nullopt;
  }
  if (choice.empty()) return 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == choice) return i;
  std::size_t number = 0;
  const auto parsed = std::from_chars(choice.data(), choice.data() + choice.size(), number);
  const bool is_number = parsed.ec == std::errc() && parsed.ptr == choice.data() + choice.size();
  if (is_number && number >= 1 && number <= names.size()) return number - 1;
  std::string list;
  for (const std::string& name : names) (list += list.empty() ? "" : ", ") += '"' + name + '"';
  const std::string count = std::to_string(names.size()) + (names.size() == 1 ? " sheet: " : " sheets: ");
  reason = (is_number ? "no sheet " + std::string(choice) : "no sheet \"" + valid_utf8(choice) + "\"") +
           "; the workbook holds " + count + list;
  return std::nullopt;
}

namespace {

std::unique_ptr<Workbook> open_zipped(std::unique_ptr<ZipArchive> archive, FileKind kind, WorkbookError& error) {
  return kind == FileKind::xlsx ? open_xlsx(std::move(archive), error) : open_ods(std::move(archive), error);
}

}  // namespace

std::unique_ptr<Workbook> open_workbook(int fd, FileKind kind, WorkbookError& error) {
  if (kind == FileKind::xls) return open_xls(fd, error);
  if (kind != FileKind::xlsx && kind != FileKind::ods) {
    error = {{}, 0, "not a workbook"};
    return nullptr;
  }
  std::string reason;
  std::unique_ptr<ZipArchive> archive = ZipArchive::open(fd, reason);
  if (!archive) {
    error = {{}, 0, "a damaged zip archive (" + reason + ")"};
    return nullptr;
  }
  return open_zipped(std::move(archive), kind, error);
}

std::unique_ptr<Workbook> open_workbook(std::string_view bytes, FileKind kind, WorkbookError& error) {
  if (kind == FileKind::xls) return open_xls(bytes, error);
  if (kind != FileKind::xlsx && kind != FileKind::ods) {
    error = {{}, 0, "not a workbook"};
    return nullptr;
  }
  std::string reason;
  std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, reason);
  if (!archive) {
    error = {{}, 0, "a damaged zip archive (" + reason + ")"};
    return nullptr;
  }
  return open_zipped(std::move(archive), kind, error);
}

std::unique_ptr<Workbook> open_workbook(const std::string& path, WorkbookError& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = {{}, 0, "cannot be opened"};
    return nullptr;
  }
  const FileKindFound found = file_kind_of(fd);
  std::unique_ptr<Workbook> workbook;
  if (is_workbook(found.kind)) workbook = open_workbook(fd, found.kind, error);
  else error = {{}, 0, found.kind == FileKind::text ? "a text file, not a workbook" : found.what};
  close(fd);
  return workbook;
}

}  // namespace voran::series

#include "calculator/case_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "calculator/case_fields.h"
#include "platform/message_box.h"

namespace voran {

namespace {

constexpr std::string_view byte_order_mark_utf8 = "\xEF\xBB\xBF";

std::mutex log_mutex;
std::optional<std::string> log_path;
bool failure_told = false;

std::string system_reason(int error) { return std::strerror(error); }

// Makes the folders above path, each one it makes open to its owner only
// (the log holds clinical readings). Returns an empty text or the reason.
std::string make_parent_folders(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return {};
  std::filesystem::path folder;
  for (const std::filesystem::path& part : parent) {
    folder /= part;
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) continue;
    const int error = errno;
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return folder.string() + ": " + system_reason(error);
  }
  return {};
}

// What a non-empty log must begin with before a case is added to it: the
// case log's own header (a byte-order mark and a CR before its line end, as a
// spreadsheet may save it, are let pass). Returns an empty text, or why the
// file is not a case log.
std::string check_header(int fd) {
  const std::string wanted = case_log_header();  // with its LF
  std::string first(byte_order_mark_utf8.size() + wanted.size() + 1, '\0');
  ssize_t got;
  while ((got = ::pread(fd, first.data(), first.size(), 0)) < 0)
    if (errno != EINTR) return system_reason(errno);
  first.resize(static_cast<std::size_t>(got));
  if (first.starts_with(byte_order_mark_utf8)) first.erase(0, byte_order_mark_utf8.size());
  if (const std::size_t end = first.find('\n'); end != std::string::npos) first.resize(end);
  if (first.ends_with('\r')) first.pop_back();
  if (first + "\n" == wanted) return {};
  return "its columns differ from the case log's (" + wanted.substr(0, wanted.size() - 1) +
         "); nothing was written to it";
}

// Whether the file's last byte ends a line (LF or CR).
bool ends_with_line_end(int fd, off_t size) {
  char last = '\n';
  return ::pread(fd, &last, 1, size - 1) != 1 || last == '\n' || last == '\r';
}

// Writes all of text; returns 0 or the error number.
int write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

std::string default_case_log_path() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::string folder;
  if (data_home != nullptr && data_home[0] != '\0') {
    folder = data_home;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return folder + "/voran/cases.csv";
}

void set_case_log_path(std::optional<std::string> path) {
  std::lock_guard lock(log_mutex);
  log_path = std::move(path);
  failure_told = false;
}

std::string case_log_header() {
  std::string header = "time";
  for (auto name : reading_columns) (header += ',') += name;
  for (auto name : result_columns) (header += ',') += name;
  return header + "\n";
}

std::string case_log_line(std::time_t when, const CaseReadings& readings, const CaseResult& result) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
  const long offset_minutes = local.tm_gmtoff / 60;
  const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char offset[48];
  std::snprintf(offset, sizeof offset, "%c%02ld:%02ld", offset_minutes < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  std::string line = std::string(stamp) + offset + ",";
  append_case_values(line, readings, result);
  return line + "\n";
}

std::string append_case_line(const std::string& path, const std::string& line) {
  if (std::string reason = make_parent_folders(path); !reason.empty()) return reason;
  // A new log is its owner's alone; an existing one keeps the mode it has.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return system_reason(errno);
  // Two calculators on one file take turns; the lock goes with the close.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      return system_reason(error);
    }
  }
  int error = 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0) error = errno;
  std::string refused;
  if (error == 0 && info.st_size != 0) refused = check_header(fd);
  if (error == 0 && refused.empty()) {
    std::string text;
    if (info.st_size == 0) text = case_log_header();
    // A last line without its line end (an editor dropped it) gets one, so
    // that two cases never share a line.
    else if (!ends_with_line_end(fd, info.st_size)) text = "\n";
    text += line;
    error = write_all(fd, text);
    // A line cut short (disk full) is taken back, so the file stays whole.
    if (error != 0) [[maybe_unused]] const int ignored = ::ftruncate(fd, info.st_size);
  }
  if (error == 0 && refused.empty() && ::fsync(fd) != 0) error = errno;
  ::close(fd);
  if (!refused.empty()) return refused;
  return error == 0 ? std::string() : system_reason(error);
}

void log_case(const CaseReadings& readings, const CaseResult& result) {
  std::string path;
  {
    std::lock_guard lock(log_mutex);
    if (!log_path) return;
    path = *log_path;
  }
  std::string reason;
  try {
    reason = append_case_line(path, case_log_line(std::time(nullptr), readings, result));
  } catch (const std::exception& e) {
    reason = e.what();
  }
  if (reason.empty()) return;
  {
    std::lock_guard lock(log_mutex);
    if (failure_told) return;
    failure_told = true;
  }
  std::fprintf(stderr, "voran: case log %s: %s\n", path.c_str(), reason.c_str());
  platform::message_box("Voranetics (VORAN)",
                        "This case could not be added to the case log.\n" + path + "\n" + reason +
                            "\n\nThe report stays on the screen; the next cases will be tried again.",
                        platform::BoxButtons::ok, false);
}

}  // namespace voran

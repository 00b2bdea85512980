#include "series/output/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace voran::series {

namespace fs = std::filesystem;

namespace {

// The path a link stands for, "." and ".." resolved.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  const fs::path full = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : full;
}

// The permissions a new file gets: 0666 less the umask, which can only be
// read by setting it.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string temporary_folder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

// A file of no name in $TMPDIR (or /tmp), gone when closed.
int unnamed_file() {
  std::string pattern = temporary_folder() + "/voran-series.XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {
  int fd = -1;
  if (path_ == "-") {
    destination_ = STDOUT_FILENO;
  } else {
    std::error_code ignored;
    target_ = fs::is_symlink(path_, ignored) ? resolved(path_) : path_;
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        fail(EISDIR);
        return;
      }
      if (!S_ISREG(info.st_mode)) {
        // A device or a pipe: there is no file to put in place.
        destination_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (destination_ < 0) {
          fail(errno);
          return;
        }
        own_destination_ = true;
        target_.clear();
      } else {
        replaces_ = true;
        old_mode_ = info.st_mode & 07777;
      }
    }
  }
  if (target_.empty()) {
    fd = kept_ = unnamed_file();
    if (fd < 0) {
      error_ = "no temporary file in " + temporary_folder() + ": " + std::strerror(errno);
      return;
    }
  } else {
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) temporary_ = pattern;
  }
  if (fd < 0) {
    fail(errno);
    return;
  }
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    fail(errno);
    ::close(fd);
    kept_ = -1;
  }
}

OutputFile::~OutputFile() {
  if (stream_ != nullptr) std::fclose(stream_);  // closes kept_ too
  if (own_destination_) ::close(destination_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputFile::fail(int error) {
  if (error_.empty()) error_ = std::strerror(error != 0 ? error : EIO);
  return false;
}

bool OutputFile::close() {
  if (closed_ || !error_.empty()) return error_.empty();
  closed_ = true;
  if (stream_ == nullptr) return fail(EBADF);
  if (std::fflush(stream_) != 0) return fail(errno);
  if (std::ferror(stream_)) return fail(EIO);
  if (target_.empty()) return true;  // read back by place()
  if (::fchmod(::fileno(stream_), replaces_ ? old_mode_ : new_file_mode()) != 0) return fail(errno);
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  return closed == 0 || fail(errno);
}

bool OutputFile::copy_to_stream() {
  std::vector<char> buffer(1 << 16);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(kept_, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) return true;
    if (!write_all(destination_, buffer.data(), static_cast<std::size_t>(n))) return fail(errno);
    at += n;
  }
}

bool OutputFile::place() {
  if (placed_) return true;
  if (!close()) return false;
  if (target_.empty()) {
    if (!copy_to_stream()) return false;
    placed_ = true;
    return true;
  }
  // A folder put at the path since it was opened is not swapped away.
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return fail(EISDIR);
  // Swapped, the old file stays whole under the temporary name until the
  // run is over; a file system that cannot swap (or no old file) renames.
  if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    swapped_ = true;
  } else {
    replaces_ = ::lstat(target_.c_str(), &info) == 0;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
    temporary_.clear();
  }
  placed_ = true;
  return true;
}

bool OutputFile::undo() {
  if (!placed_ || target_.empty()) return !placed_;
  if (swapped_) {
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) return false;
    swapped_ = false;
  } else {
    if (replaces_ || ::unlink(target_.c_str()) != 0) return false;
  }
  placed_ = false;
  return true;
}

void OutputFile::finish() {
  if (swapped_ && ::unlink(temporary_.c_str()) == 0) temporary_.clear();
  swapped_ = false;
}

}  // namespace voran::series

#include "series/output/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace voran::series {

namespace fs = std::filesystem;

namespace {

fs::path normal(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  const fs::path full = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : full;
}

// The permissions fopen would have given a new file: 0666 less the umask,
// which can only be read by setting it.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool same_file(const fs::path& a, const fs::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return normal(a) == normal(b);
}

bool standard_output_is(const fs::path& path) {
  struct stat out {}, file {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && ::stat(path.c_str(), &file) == 0 &&
         out.st_dev == file.st_dev && out.st_ino == file.st_ino;
}

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {
  if (path_ == "-") {
    standard_output_ = true;
    stream_ = stdout;
    return;
  }
  std::error_code ignored;
  target_ = fs::is_symlink(path_, ignored) ? normal(path_) : path_;
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error_ = std::strerror(EISDIR);
      return;
    }
    if (!S_ISREG(info.st_mode)) {
      // A device or a pipe: there is no file to put in place.
      stream_ = std::fopen(target_.c_str(), "wb");
      if (stream_ == nullptr) error_ = std::strerror(errno);
      return;
    }
    replaces_ = true;
    old_mode_ = info.st_mode & 07777;
  }
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  temporary_ = pattern;
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    error_ = std::strerror(errno);
    ::close(fd);
    discard();
  }
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::failed(int error) {
  if (write_error_ == 0) write_error_ = error != 0 ? error : EIO;
}

void OutputFile::discard() {
  if (stream_ != nullptr && !standard_output_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool OutputFile::commit() {
  if (stream_ == nullptr) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    return false;
  }
  if (std::fflush(stream_) != 0 && write_error_ == 0) write_error_ = errno != 0 ? errno : EIO;
  if (write_error_ == 0 && std::ferror(stream_)) write_error_ = EIO;
  if (standard_output_) {
    stream_ = nullptr;
  } else {
    if (write_error_ == 0 && !temporary_.empty() &&
        ::fchmod(::fileno(stream_), replaces_ ? old_mode_ : new_file_mode()) != 0)
      write_error_ = errno;
    const int closed = std::fclose(stream_);
    stream_ = nullptr;
    if (closed != 0 && write_error_ == 0) write_error_ = errno;
    if (write_error_ == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
      write_error_ = errno;
  }
  if (write_error_ != 0) {
    error_ = std::strerror(write_error_);
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace voran::series

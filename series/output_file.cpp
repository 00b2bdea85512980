#include "series/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace voran::series {

namespace {

// The permissions fopen would have given a new file: 0666 less the umask,
// which can only be read by setting it.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::filesystem::path path) : path_(std::move(path)) {
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path_.filename().string() + ".XXXXXX")).string();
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
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool OutputFile::commit() {
  if (stream_ == nullptr) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    return false;
  }
  if (write_error_ == 0 && std::ferror(stream_)) write_error_ = EIO;
  if (std::fflush(stream_) != 0 && write_error_ == 0) write_error_ = errno;
  if (write_error_ == 0 && ::fchmod(::fileno(stream_), new_file_mode()) != 0) write_error_ = errno;
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0 && write_error_ == 0) write_error_ = errno;
  if (write_error_ == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) write_error_ = errno;
  if (write_error_ != 0) {
    error_ = std::strerror(write_error_);
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace voran::series

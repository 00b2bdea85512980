#include "series/input/input_file.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "series/input/text_encoding.h"

namespace voran::series {

struct InputFile::Reader {
  int descriptor = -1;
  bool owned = false;  // standard input stays open
  std::optional<sha256_ctx> hash;
};

namespace {

ssize_t read_through(void* cookie, char* buffer, std::size_t size) {
  auto& reader = *static_cast<InputFile::Reader*>(cookie);
  ssize_t n = 0;
  do n = ::read(reader.descriptor, buffer, size);
  while (n < 0 && errno == EINTR);
  if (n > 0 && reader.hash) sha256_update(&*reader.hash, static_cast<std::size_t>(n), reinterpret_cast<const std::uint8_t*>(buffer));
  return n;
}

int close_reader(void* cookie) {
  auto& reader = *static_cast<InputFile::Reader*>(cookie);
  const int closed = reader.owned ? ::close(reader.descriptor) : 0;
  reader.descriptor = -1;
  return closed;
}

}  // namespace

InputFile::InputFile(const std::string& path, bool digest) : reader_(std::make_unique<Reader>()) {
  // Named in every message as valid UTF-8, whatever bytes the name holds.
  const std::string shown = valid_utf8(path);
  if (path == "-") {
    reader_->descriptor = STDIN_FILENO;
  } else {
    reader_->descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader_->descriptor < 0) {
      error_ = shown + ": " + std::strerror(errno);
      return;
    }
    reader_->owned = true;
  }
  struct stat info {};
  if (::fstat(reader_->descriptor, &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error_ = shown + ": is a folder";
      close_reader(reader_.get());
      return;
    }
    regular_ = S_ISREG(info.st_mode);
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  if (digest) {
    reader_->hash.emplace();
    sha256_init(&*reader_->hash);
  }
  stream_ = ::fopencookie(reader_.get(), "r", cookie_io_functions_t{read_through, nullptr, nullptr, close_reader});
  if (stream_ == nullptr) {
    error_ = shown + ": " + std::strerror(errno);
    close_reader(reader_.get());
  }
}

InputFile::~InputFile() {
  if (stream_ != nullptr) std::fclose(stream_);
}

std::string InputFile::sha256() const {
  if (!reader_->hash) return {};
  sha256_ctx copy = *reader_->hash;  // the digest ends a context
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&copy, sizeof digest, digest);
  std::string hex;
  for (std::uint8_t byte : digest) {
    static constexpr char digits[] = "0123456789abcdef";
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

}  // namespace voran::series

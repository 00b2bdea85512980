// input_file: one input of a run, opened once, before anything is read or
// written. Its device and inode say which file it is, so that no output is
// put over it (standard input's file too); and when asked, every byte the
// run reads from it also goes through a SHA-256 as it is read, so that a
// report names the very bytes its figures came from, a pipe's included.
//
// Needs: text_encoding (names as valid UTF-8), nettle, glibc's fopencookie.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

namespace voran::series {

class InputFile {
 public:
  // Opens `path`; "-" is standard input, which is read but never closed.
  // With `digest`, the bytes read are hashed. On failure stream() is null
  // and error() is the run's one line for it ("NAME: reason").
  InputFile(const std::string& path, bool digest);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::FILE* stream() const { return stream_; }
  const std::string& error() const { return error_; }
  // The file opened: a regular file (which an output could overwrite) and
  // its device and inode.
  bool regular() const { return regular_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  // The SHA-256 of the bytes read so far as 64 lower-case hex digits (with
  // `digest`; empty without).
  std::string sha256() const;

  struct Reader;  // what the stream reads through

 private:
  std::unique_ptr<Reader> reader_;
  std::FILE* stream_ = nullptr;
  std::string error_;
  bool regular_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace voran::series

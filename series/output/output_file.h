// output_file: a file the series tool writes that appears whole or not at
// all, and the check that an output is not one of the inputs. The bytes go
// to a temporary file in the same folder (so that the final rename stays on
// one file system), which is renamed over the path once everything is
// written and flushed; a file never committed is removed, and whatever stood
// at the path before is left as it was. "-" is standard output; a path that
// is no regular file (a device, a pipe) is written in place; a symbolic link
// is followed, so that the file it names is the one replaced.
//
// Needs: the C library's streams, POSIX files.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace voran::series {

// The same file: the same device and inode when both exist, else the same
// absolute path once "." and ".." are resolved.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether standard output is an existing regular file that is `path`.
bool standard_output_is(const std::filesystem::path& path);

class OutputFile {
 public:
  // Opens the temporary file beside `path` ("-": standard output). On
  // failure stream() is null and error() holds the system's reason.
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() const { return stream_; }
  const std::filesystem::path& path() const { return path_; }
  // Notes a failed write (an errno), when the writer has one to give; the
  // first one is kept and makes commit fail.
  void failed(int error);

  // Flushes, closes and renames the file into place. A file that stood there
  // keeps its permissions; a new one gets those a new file gets under the
  // umask. Returns false with error() set when any step, or an earlier
  // write, failed; the temporary file is removed then.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  void discard();
  std::filesystem::path path_;
  std::filesystem::path target_;     // the file replaced: path_ with a link followed
  std::filesystem::path temporary_;  // empty when written in place
  std::FILE* stream_ = nullptr;
  bool standard_output_ = false;
  bool replaces_ = false;  // a regular file stood at the target, with old_mode_
  mode_t old_mode_ = 0;
  int write_error_ = 0;
  std::string error_;
};

}  // namespace voran::series

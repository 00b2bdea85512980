// output_file: a file the series tool writes that appears whole or not at
// all. The bytes go to a temporary file in the same folder (so that the
// final rename stays on one file system), which is renamed over the path
// once everything is written and flushed; a file never committed is removed,
// and whatever stood at the path before is left as it was.
//
// Needs: POSIX files.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace voran::series {

class OutputFile {
 public:
  // Opens the temporary file beside `path`. On failure stream() is null and
  // error() holds the system's reason.
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() const { return stream_; }
  const std::filesystem::path& path() const { return path_; }
  // Notes a failed write (an errno), when the writer has one to give; the
  // first one is kept and makes commit fail.
  void failed(int error);

  // Flushes, closes and renames the file into place, with the permissions a
  // new file gets under the umask. Returns false with error() set when any
  // step, or an earlier write, failed; the temporary file is removed then.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  void discard();
  std::filesystem::path path_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  int write_error_ = 0;
  std::string error_;
};

}  // namespace voran::series

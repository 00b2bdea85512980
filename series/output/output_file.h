// output_file: one file a run writes, held back until the whole run has
// succeeded. Its bytes go to a temporary file: beside the path, so that
// putting it in place is a rename within one file system; or, for standard
// output, a device or a pipe, which cannot be replaced, an unnamed one in
// $TMPDIR whose bytes are copied there at the end. A symbolic link is
// followed, so that the file it names is the one replaced. A file never put
// in place is removed, and whatever stood at the path stays as it was.
//
// Needs: the C library's streams, POSIX files, Linux's renameat2.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace voran::series {

class OutputFile {
 public:
  // Opens the temporary file for `path` ("-": standard output); a device
  // or a pipe is opened now too. On failure stream() is null and error()
  // holds the system's reason.
  explicit OutputFile(std::filesystem::path path);
  ~OutputFile();  // removes the temporary file, and an old file kept by place()
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() const { return stream_; }
  const std::filesystem::path& path() const { return path_; }
  // The file that gets replaced (the path, a link followed), or empty when
  // the bytes are copied to a stream.
  const std::filesystem::path& target() const { return target_; }

  // The bytes are complete: flushed, and the file closed (a run may write
  // thousands of pictures). A file that stood at the target lends its
  // permissions; a new one gets those the umask leaves. Returns false with
  // error() set when this or an earlier write failed.
  bool close();
  // Puts the bytes in place: a file is swapped with the one at its target
  // (kept until finish(), so that undo() can put it back) or renamed there;
  // a stream's bytes are copied to it, which cannot be undone. Closes
  // first when not closed yet. Returns false with error() set.
  bool place();
  // Puts back what place() replaced, or removes the file it made; false when
  // that cannot be done (a file system that cannot swap two names).
  bool undo();
  // Drops the old file kept by place().
  void finish();
  bool placed() const { return placed_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(int error);
  bool copy_to_stream();
  std::filesystem::path path_;
  std::filesystem::path target_;     // empty for a stream
  std::filesystem::path temporary_;  // beside the target; after a swap, the old file
  std::FILE* stream_ = nullptr;
  int destination_ = -1;             // a stream's descriptor: standard output or the device opened
  bool own_destination_ = false;
  int kept_ = -1;                    // a stream's temporary file, unnamed
  bool replaces_ = false;            // a regular file stood at the target, with old_mode_
  mode_t old_mode_ = 0;
  bool closed_ = false;
  bool placed_ = false;
  bool swapped_ = false;             // placed by swapping: temporary_ holds the old file
  std::string error_;
};

}  // namespace voran::series

// output_set: every file a run writes, all put in place or none. Each output
// is opened before the run reads anything, so that a path that cannot be
// written, or that would overwrite an input (by device and inode: a link,
// another spelling, standard input's file), stops the run before it starts;
// standard output is checked against the inputs the same way. The bytes go
// to temporary files (output_file), and only commit() puts them in place,
// when the whole run has succeeded; a run that fails leaves every file as it
// was. The pictures' folder is made when missing, and removed again if the
// run fails while it is still empty.
//
// Needs: output_file, POSIX files.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "series/output/output_file.h"

namespace voran::series {

// An input of the run that is a regular file: the name messages give it,
// and its device and inode.
struct InputIdentity {
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
};

class OutputSet {
 public:
  explicit OutputSet(std::vector<InputIdentity> inputs);
  ~OutputSet();  // drops whatever was not committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // Opens the output of `option` (as messages name it: "--json") at
  // `path`; "-" is standard output. Returns its stream, or null with
  // error() set to the line that says why not: an input it would
  // overwrite, another output on the same file, the system's reason.
  std::FILE* open(const std::string& option, const std::string& path);
  // The folder open_in_folder writes into, made now when missing.
  bool open_folder(const std::filesystem::path& folder);
  // A file of that folder ("cannot write PATH: REASON" when it fails).
  std::FILE* open_in_folder(const std::string& name);
  // The stream's bytes are complete: its file is closed now (see
  // OutputFile::close). False with error() set.
  bool close(std::FILE* stream);

  // Puts every output in place: first the files, one rename after
  // another, then the bytes for standard output and devices. When any step
  // fails, the files already put in place are put back and error() names
  // the output and the reason (see docs/series.md for what a failure
  // half-way can leave). Called once.
  bool commit();
  const std::string& error() const { return error_; }

 private:
  struct Identity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const Identity&) const = default;
  };
  std::FILE* add(const std::string& option, const std::string& path, const std::string& shown);
  std::string refusal(const std::string& option, const std::string& path);
  void discard();

  std::vector<InputIdentity> inputs_;
  std::vector<std::pair<std::unique_ptr<OutputFile>, std::string>> outputs_;  // with their names in messages
  std::set<Identity> written_;          // the existing files opened as outputs
  std::set<std::filesystem::path> new_paths_;  // and the new ones, resolved
  std::string standard_output_option_;  // the output on standard output, if any
  bool standard_output_regular_ = false;
  Identity standard_output_{};
  std::filesystem::path folder_;
  std::vector<std::filesystem::path> made_folders_;  // by open_folder, the deepest last
  bool committed_ = false;
  std::string error_;
};

}  // namespace voran::series

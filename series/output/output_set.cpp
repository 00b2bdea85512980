#include "series/output/output_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace voran::series {

namespace fs = std::filesystem;

namespace {

// A path not yet there, as another spelling of it would resolve.
fs::path resolved(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  const fs::path full = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : full;
}

}  // namespace

OutputSet::OutputSet(std::vector<InputIdentity> inputs) : inputs_(std::move(inputs)) {
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode)) {
    standard_output_regular_ = true;
    standard_output_ = {out.st_dev, out.st_ino};
  }
}

OutputSet::~OutputSet() {
  if (!committed_) discard();
}

void OutputSet::discard() {
  outputs_.clear();  // each removes its temporary file
  // Only an empty folder goes: rmdir refuses any other.
  for (const fs::path& folder : made_folders_) ::rmdir(folder.c_str());
  made_folders_.clear();
}

// Empty, or why `path` may not be an output: it is an input, standard
// output's file, or another output's file.
std::string OutputSet::refusal(const std::string& option, const std::string& path) {
  const std::string named = option + " " + path;
  if (path == "-") {
    if (!standard_output_option_.empty())
      return standard_output_option_ + " - and " + option + " - would both write to standard output";
    if (standard_output_regular_)
      for (const InputIdentity& input : inputs_)
        if (Identity{input.device, input.inode} == standard_output_)
          return "standard output would overwrite the input " + input.name;
    return {};
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (!new_paths_.insert(resolved(path)).second) return named + " is written twice";
    return {};
  }
  if (!S_ISREG(info.st_mode)) return {};  // a device or a pipe harms no file
  const Identity identity{info.st_dev, info.st_ino};
  for (const InputIdentity& input : inputs_)
    if (Identity{input.device, input.inode} == identity) return named + " would overwrite the input " + input.name;
  if (standard_output_regular_ && identity == standard_output_)
    return named + " is the file standard output goes to";
  if (!written_.insert(identity).second) return named + " is written twice";
  return {};
}

std::FILE* OutputSet::add(const std::string& option, const std::string& path, const std::string& shown) {
  if (std::string refused = refusal(option, path); !refused.empty()) {
    error_ = std::move(refused);
    return nullptr;
  }
  auto file = std::make_unique<OutputFile>(path);
  if (file->stream() == nullptr) {
    error_ = shown + ": " + file->error();
    return nullptr;
  }
  if (path == "-") standard_output_option_ = option;
  std::FILE* stream = file->stream();
  outputs_.emplace_back(std::move(file), shown);
  return stream;
}

std::FILE* OutputSet::open(const std::string& option, const std::string& path) {
  return add(option, path, path == "-" ? "standard output" : path);
}

bool OutputSet::open_folder(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, error)); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  fs::create_directories(folder, error);
  if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::not_a_directory);
  if (error) {
    error_ = "cannot make the folder " + folder.string() + ": " + error.message();
    for (const fs::path& made : missing) ::rmdir(made.c_str());
    return false;
  }
  made_folders_ = std::move(missing);
  folder_ = folder;
  return true;
}

std::FILE* OutputSet::open_in_folder(const std::string& name) {
  const fs::path path = folder_ / name;
  return add("--plot", path.string(), "cannot write " + path.string());
}

bool OutputSet::close(std::FILE* stream) {
  for (auto at = outputs_.rbegin(); at != outputs_.rend(); ++at) {
    if (at->first->stream() != stream) continue;
    if (at->first->close()) return true;
    error_ = at->second + ": " + at->first->error();
    return false;
  }
  return true;
}

bool OutputSet::commit() {
  committed_ = true;
  bool done = true;
  for (auto& [file, shown] : outputs_)
    if (done && !file->close()) {
      error_ = shown + ": " + file->error();
      done = false;
    }
  // The files first, whose renames can be undone; then the streams, whose
  // bytes cannot be taken back once written.
  for (bool streams : {false, true})
    for (auto& [file, shown] : outputs_)
      if (done && file->target().empty() == streams && !file->place()) {
        error_ = shown + ": " + file->error();
        done = false;
      }
  if (done) {
    for (auto& output : outputs_) output.first->finish();
    outputs_.clear();
    made_folders_.clear();
    return true;
  }
  std::string kept;
  for (auto at = outputs_.rbegin(); at != outputs_.rend(); ++at)
    if (!at->first->undo()) kept += (kept.empty() ? "" : ", ") + at->first->path().string();
  if (!kept.empty()) error_ += " (already replaced, could not be put back: " + kept + ")";
  discard();
  return false;
}

}  // namespace voran::series

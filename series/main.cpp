// voran-series: the surgically induced astigmatism of a series of cases, from
// the calculator's case log or any table of keratometry readings, computed
// case by case with the calculator's own arithmetic. Exit status: 0 done,
// 1 rows rejected under --strict, 2 bad command line, unusable input or an
// output that cannot be written.
//
// The order of a run: the command line into its settings; every input
// opened, then every output (refused when it would overwrite an input);
// the run; the texts, pictures and report written to the outputs'
// temporary files; and all of them put in place only when everything
// succeeded.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "series/desktop.h"
#include "series/engine/series_run.h"
#include "series/input/input_file.h"
#include "series/output/output_set.h"
#include "series/plot/series_pictures.h"
#include "series/progress_bar.h"
#include "series/render/cases_writer.h"
#include "series/render/json_report.h"
#include "series/render/picture_groups.h"
#include "series/render/text_report.h"
#include "series/report/series_report.h"
#include "series/settings.h"

namespace {

using namespace voran::series;

// Started with --open, from the desktop: what standard error is told is
// also shown in a message box when the run fails.
std::optional<DesktopErrors> desktop;

// Descriptors 0 to 2 are taken before anything is opened, so that no file
// of the run becomes standard input, output or error (a temporary file on
// descriptor 2 would receive the rejected rows). A closed standard output
// is taken read-only: writing to it still fails, as it did.
void take_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

// Tells one line on standard error; false, for the failure it reports.
bool tell(const std::string& line) {
  std::fprintf(stderr, "voran-series: %s\n", line.c_str());
  return false;
}

// Tells the line that ends the run with status 2.
int stop(const std::string& line) {
  tell(line);
  return 2;
}

std::string shown_output(const std::string& path) { return path == "-" ? "standard output" : path; }

void print_rejection(const Rejection& r) {
  std::string line = r.file + ":" + std::to_string(r.line) + ": ";
  if (!r.column.empty()) line += r.column + ": ";
  line += r.reason + "\n";
  std::fputs(line.c_str(), stderr);
}

using Inputs = std::vector<std::unique_ptr<InputFile>>;

// Each input opened once, hashed as it is read when a report names it.
bool open_inputs(const Settings& settings, Inputs& inputs) {
  for (const std::string& path : settings.options.files) {
    inputs.push_back(std::make_unique<InputFile>(path, !settings.report_path.empty()));
    if (inputs.back()->stream() == nullptr) return tell(inputs.back()->error());
  }
  return true;
}

std::vector<InputIdentity> identities(const Settings& settings, const Inputs& inputs) {
  std::vector<InputIdentity> found;
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i]->regular()) {
      const std::string& path = settings.options.files[i];
      found.push_back({path == "-" ? "- (standard input)" : path, inputs[i]->device(), inputs[i]->inode()});
    }
  return found;
}

// The outputs' streams; null where there is none.
struct Streams {
  std::FILE* json = nullptr;
  std::FILE* cases = nullptr;
  std::FILE* report = nullptr;
  std::FILE* summary = nullptr;  // the readable summary, when no other output takes standard output
};

bool open_outputs(const Settings& s, OutputSet& outputs, Streams& streams) {
  const struct {
    const char* option;
    const std::string& path;
    std::FILE*& stream;
  } named[] = {{"--json", s.json_path, streams.json},
               {"--cases", s.cases_path, streams.cases},
               {"--report", s.report_path, streams.report}};
  for (const auto& output : named)
    if (!output.path.empty() && (output.stream = outputs.open(output.option, output.path)) == nullptr)
      return tell(outputs.error());
  if (!s.plot_folder.empty() && !outputs.open_folder(s.plot_folder)) return tell(outputs.error());
  if (s.json_path != "-" && s.cases_path != "-" && s.report_path != "-" &&
      (streams.summary = outputs.open("standard output", "-")) == nullptr)
    return tell(outputs.error());
  return true;
}

// The pictures' files, in the folder of --plot.
class FolderPictures : public PictureFiles {
 public:
  FolderPictures(OutputSet& outputs, std::string folder) : outputs_(outputs), folder_(std::move(folder)) {}
  std::FILE* open(const std::string& name) override {
    last_ = name;
    if (std::FILE* stream = outputs_.open_in_folder(name)) return stream;
    throw std::runtime_error(outputs_.error());
  }
  void close(std::FILE* stream) override {
    if (!outputs_.close(stream)) throw std::runtime_error(outputs_.error());
  }
  [[noreturn]] void failed(std::FILE*, const std::string& reason) override {
    throw std::runtime_error("cannot write " + (std::filesystem::path(folder_) / last_).string() + ": " + reason);
  }

 private:
  OutputSet& outputs_;
  std::string folder_;
  std::string last_;  // the picture being drawn
};

bool write_whole(std::FILE* out, const std::string& bytes, const std::string& path) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size()) return true;
  return tell(shown_output(path) + ": " + std::strerror(errno));
}

// The report's facts beside the run's figures: the digests of the bytes
// read, the time, the grouping, the pictured groups.
voran::report::ReportFacts report_facts(const Settings& s, const Inputs& inputs, const std::vector<bool>& pictured) {
  voran::report::ReportFacts facts;
  facts.paper = s.paper;
  facts.made = voran::report::report_time(std::time(nullptr));
  facts.program = program_version;
  facts.group_by = s.options.group_by;
  for (const auto& input : inputs) facts.sha256.push_back(input->sha256());
  facts.pictured = pictured;
  facts.plot_groups = s.plot_groups;
  return facts;
}

// Everything the run's figures give, written to the outputs' streams.
bool write_outputs(const Settings& s, const SeriesResult& result, const Inputs& inputs, const Streams& streams,
                   OutputSet& outputs) {
  if (streams.json != nullptr && !write_whole(streams.json, json_report(result), s.json_path)) return false;
  const std::vector<bool> pictured = groups_with_pictures(result, s.plot_groups);
  try {
    if (!s.plot_folder.empty()) {
      FolderPictures pictures(outputs, s.plot_folder);
      write_series_pictures(result, s.formats, pictured, pictures);
    }
  } catch (const std::exception& e) {
    return tell(e.what());
  }
  try {
    if (streams.report != nullptr)
      voran::report::write_series_report(result, report_facts(s, inputs, pictured), streams.report);
  } catch (const std::exception& e) {
    return tell(shown_output(s.report_path) + ": " + e.what());
  }
  if (streams.summary == nullptr) return true;
  std::string text = text_report(result);
  const std::string left_out = groups_without_pictures_text(result, pictured, s.plot_groups);
  if ((!s.plot_folder.empty() || !s.report_path.empty()) && !left_out.empty()) text += "\n" + left_out;
  return write_whole(streams.summary, text, "-");
}

// The run itself: the rows read, rejections told as met, the cases written
// as they are used.
int read_series(const Settings& s, const Streams& streams, SeriesResult& result) {
  std::optional<CasesWriter> cases;
  if (streams.cases != nullptr) cases.emplace(streams.cases);
  ProgressBar bar;
  SeriesListener listener;
  listener.rejected = [&](const Rejection& r) {
    bar.clear();
    print_rejection(r);
  };
  if (cases) listener.used = [&](const std::string& file, std::size_t line, const SeriesCase& c) { cases->write(file, line, c); };
  if (cases) listener.headers_read = [&](bool outcome) { cases->set_outcome(outcome); };
  if (isatty(STDERR_FILENO) != 0) listener.progress = [&](std::uint64_t done, std::uint64_t total) { bar.show(done, total); };
  std::string message;
  const SeriesStatus status = run_series(s.options, result, message, listener);
  bar.clear();
  if (status == SeriesStatus::input_error) return stop(message);
  if (status == SeriesStatus::rejected_rows) {
    std::fprintf(stderr, "voran-series: %zu of %zu rows rejected (--strict)\n", result.rejected, result.read);
    return 1;
  }
  if (cases && !cases->finish())
    return stop(shown_output(s.cases_path) + ": " + std::strerror(cases->error() != 0 ? cases->error() : EIO));
  return 0;
}

int run(int argc, char** argv) {
  Settings settings;
  if (const std::optional<int> done = parse_command_line(argc, argv, settings)) return *done;
  if (settings.open) desktop.emplace();
  if (const std::string problem = complete_settings(settings); !problem.empty()) return stop(problem);
  // A closed pipe is a write error with its reason, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);

  Inputs inputs;
  if (!open_inputs(settings, inputs)) return 2;
  OutputSet outputs(identities(settings, inputs));
  Streams streams;
  if (!open_outputs(settings, outputs, streams)) return 2;
  for (const auto& input : inputs) settings.options.opened.push_back(input->stream());

  SeriesResult result;
  if (const int status = read_series(settings, streams, result); status != 0) return status;
  if (!write_outputs(settings, result, inputs, streams, outputs)) return 2;
  if (!outputs.commit()) return stop(outputs.error());
  if (settings.open)
    if (const std::string problem = open_in_viewer(settings.report_path); !problem.empty()) return stop(problem);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  take_standard_descriptors();
  const int status = run(argc, argv);
  if (desktop) desktop->finish(status);
  return status;
}

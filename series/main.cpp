// voran-series: the surgically induced astigmatism of a series of cases, from
// the calculator's case log or any table of keratometry readings, computed
// case by case with the calculator's own arithmetic. Exit status: 0 done,
// 1 rows rejected under --strict, 2 bad command line or unusable input.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calculator/case_log.h"
#include "series/render/cases_writer.h"
#include "series/desktop.h"
#include "series/render/json_report.h"
#include "series/output/output_file.h"
#include "series/render/picture_groups.h"
#include "series/plot/series_pictures.h"
#include "series/report/file_digest.h"
#include "series/report/series_report.h"
#include "series/engine/series_run.h"
#include "series/render/text_report.h"

namespace {

using namespace voran::series;

constexpr const char* usage =
    "Usage: voran-series [--group-by COLUMN]... [--max-groups N] [--json FILE] [--cases FILE] [--polygon]\n"
    "                    [--plot DIR [--format png,svg]] [--plot-groups N] [--report FILE.pdf [--paper a4|letter]]\n"
    "                    [--open] [--encoding NAME] [--delimiter ,|;|tab] [--column NAME=HEADER]... [--columns FILE]\n"
    "                    [--strict] [--target C@A] [--vertex MM] [--mirror-left] [FILE...]\n"
    "Try 'voran-series --help' for more.\n";

// A progress bar is worth drawing from this many bytes of input on.
constexpr std::uint64_t progress_from_bytes = 4u << 20;

class ProgressBar {
 public:
  void show(std::uint64_t done, std::uint64_t total) {
    if (total < progress_from_bytes) return;
    // A file that grows while it is read goes past its size.
    const int percent = static_cast<int>(std::min(done, total) * 100 / total);
    if (percent == shown_) return;
    shown_ = percent;
    const int filled = percent * 40 / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(40 - filled), '.').c_str(), percent);
    std::fflush(stderr);
  }
  void clear() {
    if (shown_ >= 0) std::fprintf(stderr, "\r%*s\r", 48, "");
    shown_ = -1;
  }

 private:
  int shown_ = -1;
};

void print_rejection(const Rejection& r) {
  std::string line = r.file + ":" + std::to_string(r.line) + ": ";
  if (!r.column.empty()) line += r.column + ": ";
  line += r.reason + "\n";
  std::fputs(line.c_str(), stderr);
}

std::string shown_output(const std::string& path) { return path == "-" ? "standard output" : path; }

// Empty, or the line that refuses an output which would write over an input
// or share standard output with another.
std::string outputs_refused(const SeriesOptions& options, const std::vector<std::pair<const char*, std::string>>& outputs) {
  std::vector<std::string> to_standard_output;
  for (const auto& [option, path] : outputs)
    if (path == "-") to_standard_output.push_back(std::string(option) + " -");
  if (to_standard_output.size() > 1)
    return to_standard_output[0] + " and " + to_standard_output[1] + " would both write to standard output";
  for (const std::string& input : options.files) {
    if (input == "-") continue;
    for (const auto& [option, path] : outputs)
      if (!path.empty() && path != "-" && same_file(path, input))
        return std::string(option) + " " + path + " would overwrite the input " + input;
    if (standard_output_is(input)) return "standard output would overwrite the input " + input;
  }
  return {};
}

constexpr const char* version = "voran-series 1.0";

// Started with --open, from the desktop: what standard error is told is
// also shown in a message box when the run fails.
std::optional<DesktopErrors> desktop;

// The report's facts beside the run's figures: the files' digests (taken
// after the run, from the files as named; standard input is not kept), the
// time, the grouping, the pictured groups.
voran::report::ReportFacts report_facts(const SeriesResult& result, const SeriesOptions& options,
                                        voran::report::Paper paper, const std::vector<bool>& pictured,
                                        std::size_t plot_groups) {
  voran::report::ReportFacts facts;
  facts.paper = paper;
  facts.made = voran::report::report_time(std::time(nullptr));
  facts.program = version;
  facts.group_by = options.group_by;
  for (const FileCounts& f : result.files) {
    voran::report::ReportFacts::Digest digest;
    if (f.file == "-") digest.why_not = "standard input is not kept";
    else digest.sha256 = voran::report::sha256_of_file(f.file, digest.why_not);
    facts.digests.push_back(digest);
  }
  facts.pictured = pictured;
  facts.plot_groups = plot_groups;
  return facts;
}

int run(int argc, char** argv) {
  CLI::App app{
      "Summarises the surgically induced astigmatism (SIA) of a series of cases: the calculator's case log\n"
      "or any CSV table whose header names the seven readings pre_k1, pre_axis1, pre_k2, post_k1,\n"
      "post_axis1, post_k2, wound (any case, any order). Each row is taken as the calculator takes a\n"
      "typed case; rows it cannot take are listed on standard error with file, line, column and reason.\n"
      "With a target (columns target_cyl, target_axis or --target) and manifest refractions (pre_mr_sphere,\n"
      "pre_mr_cylinder, pre_mr_axis, post_mr_sphere, post_mr_cylinder, post_mr_axis, vertex) it also gives\n"
      "the outcome: target induced, induced and difference vectors with their indices, corneal and\n"
      "refractive, and the prediction error of the refractive astigmatism.\n"
      "Without FILE it reads the calculator's case log ($XDG_DATA_HOME/voran/cases.csv, or\n"
      "~/.local/share/voran/cases.csv). The readable summary goes to standard output unless --json or\n"
      "--cases writes there.",
      "voran-series"};
  SeriesOptions options;
  std::string json_path, cases_path;
  app.add_option("FILE", options.files, "CSV files to read; - is standard input; none: the case log");
  app.add_option("--group-by", options.group_by,
                 "Also summarise each group of rows sharing a value of COLUMN (repeatable: one grouping per column)")
      ->allow_extra_args(false)  // one COLUMN a time: the FILEs after it are files
      ->option_text("COLUMN");
  app.add_option("--max-groups", options.max_groups,
                 "At most N groups in a grouping (1000 by default); a column with more values is an error")
      ->check([](const std::string& text) {
        const bool whole = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        return whole && text.find_first_not_of('0') != std::string::npos ? std::string()
                                                                          : "not a whole number of 1 or more: " + text;
      })
      ->option_text("N");
  app.add_option("--json", json_path, "Write every figure as JSON to FILE (- for standard output)")->option_text("FILE");
  app.add_option("--cases", cases_path, "Write one CSV row per used case to FILE (- for standard output)")
      ->option_text("FILE");
  app.add_flag("--polygon", options.summary.polygon,
               "Compute the 95 % convex polygons (keeps every case in memory: about 150 bytes a case at the peak)");
  std::string plot_folder;
  std::vector<std::string> plot_formats = {"png", "svg"};
  CLI::Option* plot_option =
      app.add_option("--plot", plot_folder,
                     "Draw the double-angle plots and cumulative charts of all cases and of each group into DIR "
                     "(as all-<quantity> and <column>-<value>-<quantity> .png|.svg; implies --polygon)")
          ->option_text("DIR");
  app.add_option("--format", plot_formats, "Picture formats for --plot, png and svg by default")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->check(CLI::IsMember({"png", "svg"}))
      ->needs(plot_option)
      ->option_text("png,svg");
  std::size_t plot_groups = default_plot_groups;
  app.add_option("--plot-groups", plot_groups,
                 "Pictures for at most N groups of each grouping, the largest first (default 12); the summaries "
                 "cover every group")
      ->check(CLI::NonNegativeNumber)
      ->option_text("N");
  std::string report_path;
  app.add_option("--report", report_path,
                 "Write a PDF report to FILE: the summary table of all cases and each group, the pictures, the "
                 "rejected rows (implies --polygon)")
      ->option_text("FILE.pdf");
  std::string paper_name = "a4";
  app.add_option("--paper", paper_name, "Paper size of the report: a4 (the default) or letter")
      ->check(CLI::IsMember({"a4", "letter"}))
      ->option_text("a4|letter");
  bool open = false;
  app.add_flag("--open", open,
               "Open the report in the desktop's viewer when it is written (with no --report it goes to "
               "$XDG_CACHE_HOME/voran/series-report.pdf); a failure is shown in a message box too");
  std::string encoding_name = "auto";
  app.add_option("--encoding", encoding_name,
                 "The files' encoding: auto (UTF-8, or Windows-1252 when a file is not UTF-8, or UTF-16 after its "
                 "byte-order mark), utf-8, windows-1252 or utf-16")
      ->check([](const std::string& name) {
        return encoding_named(name) ? std::string() : "not an encoding: " + name + " (auto, utf-8, windows-1252, utf-16)";
      })
      ->option_text("NAME");
  std::string delimiter_name;
  app.add_option("--delimiter", delimiter_name,
                 "The separator of the cells: , or ; or tab (found from each file's header line by default); with ; "
                 "or tab a comma in a reading is a decimal comma")
      ->check(CLI::IsMember({",", ";", "tab"}))
      ->option_text(",|;|tab");
  std::vector<std::string> column_mappings;
  std::string columns_file;
  app.add_option("--column", column_mappings,
                 "Read column NAME (pre_k1, ..., wound, pre_axis2, post_axis2, or an outcome column such as target_cyl) from the header column HEADER "
                 "(any letter case; repeatable)")
      ->allow_extra_args(false)
      ->option_text("NAME=HEADER");
  app.add_option("--columns", columns_file, "Read such NAME=HEADER mappings, one a line, from FILE")
      ->option_text("FILE");
  app.add_flag("--strict", options.strict, "Any rejected row is an error: status 1 and no summary");
  std::string target_text;
  app.add_option("--target", target_text,
                 "Intended post-op astigmatism C D @ A degrees at the corneal plane for rows without target_cyl and "
                 "target_axis (--target 0@0 for a zero target); makes the outcome analysis")
      ->option_text("C@A")
      ->check([](const std::string& text) {
        return parse_astigmatism(text) ? std::string() : "not an astigmatism C@A: " + text;
      });
  app.add_option("--vertex", options.outcome.vertex_mm,
                 "Vertex distance of the refractions in mm for rows without a vertex column, 12 by default")
      ->check(CLI::Range(0.0, 20.0))
      ->option_text("MM");
  app.add_flag("--mirror-left", options.outcome.mirror_left,
               "Reflect every meridian of a left eye (column eye: OD/OS, R/L, right/left) before any vector is "
               "formed, so that nasal and temporal line up when both eyes are pooled");
  app.set_version_flag("--version", version);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << version << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "voran-series: " << e.what() << "\n" << usage;
    return 2;
  }
  if (open) desktop.emplace();
  if (open && report_path == "-") {
    std::fprintf(stderr, "voran-series: --open cannot open a report written to standard output\n");
    return 2;
  }
  if (open && report_path.empty()) {
    report_path = default_report_path();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(report_path).parent_path(), ignored);
  }
  if (options.files.empty()) {
    const std::string log = voran::default_case_log_path();
    struct stat info {};
    if (::stat(log.c_str(), &info) != 0) {
      std::fprintf(stderr,
                   "voran-series: no case log at %s: report cases in the calculator (voran) to start one, or name "
                   "CSV files\n",
                   log.c_str());
      return 2;
    }
    options.files.push_back(log);
  }
  options.encoding = *encoding_named(encoding_name);
  if (!delimiter_name.empty()) options.separator = delimiter_name == "tab" ? '\t' : delimiter_name.front();
  // A file's mappings first, so that one given on the command line wins.
  std::string mapping_problem;
  if (!columns_file.empty()) mapping_problem = options.columns.add_file(columns_file);
  for (const std::string& mapping : column_mappings)
    if (mapping_problem.empty() && !(mapping_problem = options.columns.add(mapping)).empty())
      mapping_problem = "--column " + mapping + ": " + mapping_problem;
  if (!mapping_problem.empty()) {
    std::fprintf(stderr, "voran-series: %s\n", mapping_problem.c_str());
    return 2;
  }
  if (!target_text.empty()) options.outcome.target = parse_astigmatism(target_text);
  // The pictures draw the polygon and every case: the summary keeps them.
  if (!plot_folder.empty() || !report_path.empty()) options.summary.polygon = true;
  // A closed pipe is a write error with its reason, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);

  if (const std::string refused =
          outputs_refused(options, {{"--json", json_path},
                                    {"--cases", cases_path},
                                    {"--plot", plot_folder},
                                    {"--report", report_path}});
      !refused.empty()) {
    std::fprintf(stderr, "voran-series: %s\n", refused.c_str());
    return 2;
  }

  // Written to a temporary file and put in place once the run succeeds.
  std::unique_ptr<OutputFile> cases_file;
  std::unique_ptr<CasesWriter> cases;
  if (!cases_path.empty()) {
    cases_file = std::make_unique<OutputFile>(cases_path);
    if (cases_file->stream() == nullptr) {
      std::fprintf(stderr, "voran-series: %s: %s\n", cases_path.c_str(), cases_file->error().c_str());
      return 2;
    }
    cases = std::make_unique<CasesWriter>(cases_file->stream());
  }

  ProgressBar bar;
  SeriesListener listener;
  const bool terminal = isatty(STDERR_FILENO) != 0;
  listener.rejected = [&](const Rejection& r) {
    bar.clear();
    print_rejection(r);
  };
  if (cases) listener.used = [&](const std::string& file, std::size_t line, const SeriesCase& c) { cases->write(file, line, c); };
  if (cases) listener.headers_read = [&](bool outcome) { cases->set_outcome(outcome); };
  if (terminal) listener.progress = [&](std::uint64_t done, std::uint64_t total) { bar.show(done, total); };

  SeriesResult result;
  std::string message;
  const SeriesStatus status = run_series(options, result, message, listener);
  bar.clear();
  if (status == SeriesStatus::ok && cases) {
    if (!cases->finish()) cases_file->failed(cases->error());
    if (!cases_file->commit()) {
      std::fprintf(stderr, "voran-series: %s: %s\n", shown_output(cases_path).c_str(), cases_file->error().c_str());
      return 2;
    }
  }
  if (status == SeriesStatus::input_error) {
    std::fprintf(stderr, "voran-series: %s\n", message.c_str());
    return 2;
  }
  if (status == SeriesStatus::rejected_rows) {
    std::fprintf(stderr, "voran-series: %zu of %zu rows rejected (--strict)\n", result.rejected, result.read);
    return 1;
  }

  if (!json_path.empty()) {
    OutputFile file(json_path);
    if (file.stream() != nullptr) {
      const std::string json = json_report(result);
      if (std::fwrite(json.data(), 1, json.size(), file.stream()) != json.size()) file.failed(errno);
    }
    if (!file.commit()) {
      std::fprintf(stderr, "voran-series: %s: %s\n", shown_output(json_path).c_str(), file.error().c_str());
      return 2;
    }
  }
  const std::vector<bool> pictured = groups_with_pictures(result, plot_groups);
  bool pictures_failed = false;
  if (!plot_folder.empty()) {
    std::vector<voran::plot::Format> formats;
    for (const std::string& name : plot_formats) {
      const voran::plot::Format format = *voran::plot::parse_format(name);
      if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
    }
    std::vector<std::string> problems;
    try {
      write_series_pictures(result, plot_folder, formats, pictured, &problems);
    } catch (const std::exception& e) {
      problems.push_back(e.what());
    }
    // The summary is still given; the status tells of the missing pictures.
    for (const std::string& problem : problems) std::fprintf(stderr, "voran-series: %s\n", problem.c_str());
    pictures_failed = !problems.empty();
  }
  if (!report_path.empty()) {
    try {
      const voran::report::ReportFacts facts =
          report_facts(result, options, *voran::report::parse_paper(paper_name), pictured, plot_groups);
      voran::report::write_series_report(result, facts, report_path);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "voran-series: %s\n", e.what());
      return 2;
    }
  }
  if (json_path != "-" && cases_path != "-" && report_path != "-") {
    std::string text = text_report(result);
    const std::string left_out = groups_without_pictures_text(result, pictured, plot_groups);
    if ((!plot_folder.empty() || !report_path.empty()) && !left_out.empty()) text += "\n" + left_out;
    std::fputs(text.c_str(), stdout);
  }
  if (open && !pictures_failed) {
    std::fflush(stdout);
    if (const std::string problem = open_in_viewer(report_path); !problem.empty()) {
      std::fprintf(stderr, "voran-series: %s\n", problem.c_str());
      return 2;
    }
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "voran-series: standard output: %s\n", std::strerror(errno != 0 ? errno : EIO));
    return 2;
  }
  return pictures_failed ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  if (desktop) desktop->finish(status);
  return status;
}

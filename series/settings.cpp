#include "series/settings.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <string_view>

#include "calculator/case_log.h"
#include "series/desktop.h"

namespace voran::series {

namespace {

constexpr const char* usage =
    "Usage: voran-series [--group-by COLUMN]... [--compare COLUMN] [--max-groups N] [--json FILE] [--cases FILE] [--polygon]\n"
    "                    [--plot DIR [--format png,svg]] [--plot-groups N] [--report FILE.pdf [--paper a4|letter]]\n"
    "                    [--open] [--encoding NAME] [--delimiter ,|;|tab] [--column NAME=HEADER]... [--columns FILE]\n"
    "                    [--strict] [--target C@A] [--vertex MM] [--mirror-left] [FILE...]\n"
    "Try 'voran-series --help' for more.\n";

constexpr const char* description =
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
    "--cases writes there.";

// The largest whole number, target cylinder (as a target cell takes) and
// vertex distance an option takes.
constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
constexpr double max_target_cylinder = 15;
constexpr double max_vertex_mm = 20;

// A whole number in decimal digits, from `least` to the largest a count
// holds: no sign, no point, no exponent.
std::function<std::string(const std::string&)> whole_number(std::size_t least) {
  return [least](const std::string& text) -> std::string {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits && error == std::errc::result_out_of_range)
      return "too large: " + text + " (at most " + std::to_string(most) + ")";
    if (!digits || stop != end || value < least)
      return "not a whole number of " + std::to_string(least) + " or more: " + text;
    return {};
  };
}

// A decimal number from 0 to `largest` (a point, no exponent, no hex, no inf or nan).
std::function<std::string(const std::string&)> decimal_up_to(double largest, const std::string& unit) {
  return [largest, unit](const std::string& text) -> std::string {
    double value = 0;
    const char* end = text.data() + text.size();
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (plain && error == std::errc() && stop == end && value <= largest) return {};
    return "not a number from 0 to " + std::to_string(static_cast<int>(largest)) + unit + ": " + text;
  };
}

std::string target_problem(const std::string& text) {
  const std::optional<Astigmatism> target = parse_astigmatism(text);
  if (target && target->magnitude <= max_target_cylinder) return {};
  return "not an astigmatism C@A with C from -15 to 15 D: " + text;
}

// The option values that need a conversion after parsing.
struct Texts {
  std::string encoding = "auto", delimiter, target, paper = "a4", compare;
  std::vector<std::string> formats = {"png", "svg"};
};

void add_reading_options(CLI::App& app, Settings& s, Texts& texts) {
  app.add_option("FILE", s.options.files, "CSV files to read; - is standard input; none: the case log");
  app.add_option("--group-by", s.options.group_by,
                 "Also summarise each group of rows sharing a value of COLUMN (repeatable: one grouping per column)")
      ->allow_extra_args(false)  // one COLUMN a time: the FILEs after it are files
      ->option_text("COLUMN");
  app.add_option("--compare", texts.compare,
                 "Compare the groups of COLUMN (grouping by it too): every pair by Hotelling's TÂ², Welch's t, "
                 "MannâWhitney U and Fisher's exact test (Holm-corrected beyond two groups), and before "
                 "against after within each group; 95 % intervals of each group's figures")
      ->option_text("COLUMN");
  app.add_option("--max-groups", s.options.max_groups,
                 "At most N groups in a grouping (1000 by default); a column with more values is an error")
      ->check(whole_number(1))
      ->option_text("N");
  app.add_flag("--polygon", s.options.summary.polygon,
               "Compute the 95 % convex polygons (keeps every case in memory: about 150 bytes a case at the peak)");
  app.add_option("--encoding", texts.encoding,
                 "The files' encoding: auto (UTF-8, or Windows-1252 when a file is not UTF-8, or UTF-16 after its "
                 "byte-order mark), utf-8, windows-1252 or utf-16")
      ->check([](const std::string& name) {
        return encoding_named(name) ? std::string() : "not an encoding: " + name + " (auto, utf-8, windows-1252, utf-16)";
      })
      ->option_text("NAME");
  app.add_option("--delimiter", texts.delimiter,
                 "The separator of the cells: , or ; or tab (found from each file's header line by default); with ; "
                 "or tab a comma in a reading is a decimal comma")
      ->check(CLI::IsMember({",", ";", "tab"}))
      ->option_text(",|;|tab");
  app.add_option("--column", s.column_mappings,
                 "Read column NAME (pre_k1, ..., wound, pre_axis2, post_axis2, or an outcome column such as target_cyl) from the header column HEADER "
                 "(any letter case; repeatable)")
      ->allow_extra_args(false)
      ->option_text("NAME=HEADER");
  app.add_option("--columns", s.columns_file, "Read such NAME=HEADER mappings, one a line, from FILE")
      ->option_text("FILE");
  app.add_flag("--strict", s.options.strict, "Any rejected row is an error: status 1 and no summary");
}

void add_outcome_options(CLI::App& app, Settings& s, Texts& texts) {
  app.add_option("--target", texts.target,
                 "Intended post-op astigmatism C D @ A degrees at the corneal plane for rows without target_cyl and "
                 "target_axis (--target 0@0 for a zero target); makes the outcome analysis")
      ->option_text("C@A")
      ->check(target_problem);
  app.add_option("--vertex", s.options.outcome.vertex_mm,
                 "Vertex distance of the refractions in mm for rows without a vertex column, 12 by default")
      ->check(decimal_up_to(max_vertex_mm, " mm"))
      ->option_text("MM");
  app.add_flag("--mirror-left", s.options.outcome.mirror_left,
               "Reflect every meridian of a left eye (column eye: OD/OS, R/L, right/left) before any vector is "
               "formed, so that nasal and temporal line up when both eyes are pooled");
}

void add_output_options(CLI::App& app, Settings& s, Texts& texts) {
  app.add_option("--json", s.json_path, "Write every figure as JSON to FILE (- for standard output)")->option_text("FILE");
  app.add_option("--cases", s.cases_path, "Write one CSV row per used case to FILE (- for standard output)")
      ->option_text("FILE");
  CLI::Option* plot_option =
      app.add_option("--plot", s.plot_folder,
                     "Draw the double-angle plots and cumulative charts of all cases and of each group into DIR "
                     "(as all-<quantity> and <column>-<value>-<quantity> .png|.svg; implies --polygon)")
          ->option_text("DIR");
  app.add_option("--format", texts.formats, "Picture formats for --plot, png and svg by default")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->check(CLI::IsMember({"png", "svg"}))
      ->needs(plot_option)
      ->option_text("png,svg");
  app.add_option("--plot-groups", s.plot_groups,
                 "Pictures for at most N groups of each grouping, the largest first (default 12); the summaries "
                 "cover every group")
      ->check(whole_number(0))
      ->option_text("N");
  app.add_option("--report", s.report_path,
                 "Write a PDF report to FILE: the summary table of all cases and each group, the pictures, the "
                 "rejected rows (implies --polygon)")
      ->option_text("FILE.pdf");
  app.add_option("--paper", texts.paper, "Paper size of the report: a4 (the default) or letter")
      ->check(CLI::IsMember({"a4", "letter"}))
      ->option_text("a4|letter");
  app.add_flag("--open", s.open,
               "Open the report in the desktop's viewer when it is written (with no --report it goes to "
               "$XDG_CACHE_HOME/voran/series-report.pdf); a failure is shown in a message box too");
}

// The values parsed as texts, converted; every one was checked by its option.
void convert(const Texts& texts, Settings& s) {
  s.options.encoding = *encoding_named(texts.encoding);
  if (!texts.delimiter.empty()) s.options.separator = texts.delimiter == "tab" ? '\t' : texts.delimiter.front();
  if (!texts.target.empty()) s.options.outcome.target = parse_astigmatism(texts.target);
  s.paper = *report::parse_paper(texts.paper);
  if (!texts.compare.empty()) {
    auto& group_by = s.options.group_by;
    const auto found = std::find(group_by.begin(), group_by.end(), texts.compare);
    s.options.compare = static_cast<std::size_t>(found - group_by.begin());
    if (found == group_by.end()) group_by.push_back(texts.compare);
  }
  for (const std::string& name : texts.formats) {
    const plot::Format format = *plot::parse_format(name);
    if (std::find(s.formats.begin(), s.formats.end(), format) == s.formats.end()) s.formats.push_back(format);
  }
  // The pictures draw the polygon and every case: the summary keeps them.
  if (!s.plot_folder.empty() || !s.report_path.empty()) s.options.summary.polygon = true;
}

}  // namespace

std::optional<int> parse_command_line(int argc, char** argv, Settings& settings) {
  CLI::App app{description, "voran-series"};
  Texts texts;
  add_reading_options(app, settings, texts);
  add_output_options(app, settings, texts);
  add_outcome_options(app, settings, texts);
  app.set_version_flag("--version", program_version);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << program_version << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "voran-series: " << e.what() << "\n" << usage;
    return 2;
  }
  convert(texts, settings);
  return std::nullopt;
}

std::string complete_settings(Settings& s) {
  if (s.open && s.report_path == "-") return "--open cannot open a report written to standard output";
  if (s.open && s.report_path.empty()) {
    s.report_path = default_report_path();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(s.report_path).parent_path(), ignored);
  }
  if (s.options.files.empty()) {
    const std::string log = default_case_log_path();
    struct stat info {};
    if (::stat(log.c_str(), &info) != 0)
      return "no case log at " + log + ": report cases in the calculator (voran) to start one, or name CSV files";
    s.options.files.push_back(log);
  }
  // A file's mappings first, so that one given on the command line wins.
  if (!s.columns_file.empty())
    if (std::string problem = s.options.columns.add_file(s.columns_file); !problem.empty()) return problem;
  for (const std::string& mapping : s.column_mappings)
    if (std::string problem = s.options.columns.add(mapping); !problem.empty())
      return "--column " + mapping + ": " + problem;
  return {};
}

}  // namespace voran::series

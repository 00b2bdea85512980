// settings: voran-series's command line as one value: what to read and how
// (the run's options), and what to write where. Every option value is
// checked by the parser itself: a value out of range is a usage error.
//
// Needs: series_run (its options), the plot's formats, the report's paper,
// CLI11.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "series/engine/series_run.h"
#include "series/plot/file_names.h"
#include "series/render/picture_groups.h"
#include "series/report/paper.h"

namespace voran::series {

inline constexpr const char* program_version = "voran-series 1.0";

struct Settings {
  SeriesOptions options;
  // Each output's path: empty for none, "-" for standard output.
  std::string json_path, cases_path, plot_folder, report_path;
  std::vector<plot::Format> formats;  // of --plot, each once
  std::size_t plot_groups = default_plot_groups;
  report::Paper paper = report::Paper::a4;
  bool open = false;  // --open: the report in the desktop's viewer
  // --columns FILE and each --column NAME=HEADER, read into the options'
  // columns by complete_settings.
  std::string columns_file;
  std::vector<std::string> column_mappings;
};

// Parses the command line into `settings`. Returns the status to end with
// when the program is done already: --help and --version (0, printed on
// standard output), a bad command line (2, told on standard error).
std::optional<int> parse_command_line(int argc, char** argv, Settings& settings);

// What the command line leaves to the files and the environment: the column
// mappings of --columns, the case log when no file is named, the report's
// place with --open alone. Returns an empty text, or the line that ends the
// run (status 2).
std::string complete_settings(Settings& settings);

}  // namespace voran::series

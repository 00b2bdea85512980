#include "calculator/command_options.h"

#include <CLI/CLI.hpp>

#include "calculator/case_log.h"

namespace voran {

int parse_calculator_options(int argc, const char* const* argv, CalculatorOptions& options, std::ostream& out,
                             std::ostream& err) {
  CLI::App app{"The keratometry calculator. Each reported case is added to a CSV case log\n"
               "(by default $XDG_DATA_HOME/voran/cases.csv, or ~/.local/share/voran/cases.csv).",
               "voran"};
  std::string path;
  bool off = false;
  auto* log = app.add_option("--case-log", path, "Add each reported case to FILE")->option_text("FILE");
  app.add_flag("--no-case-log", off, "Keep no case log")->excludes(log);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "voran: " << e.what() << "\nUsage: voran [--case-log FILE | --no-case-log]\n";
    return 2;
  }
  if (off) options.case_log.reset();
  else options.case_log = path.empty() ? default_case_log_path() : path;
  return -1;
}

}  // namespace voran

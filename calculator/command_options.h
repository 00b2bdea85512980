// command_options: the calculator's command line, read before any window
// opens. --case-log FILE sends the cases to FILE, --no-case-log keeps none;
// otherwise they go to the default case log. Anything else is a usage error.
//
// Needs: case_log (the log's default file), CLI11.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace voran {

struct CalculatorOptions {
  std::optional<std::string> case_log;  // the log's path; empty when off
};

// Reads the arguments into options. Returns -1 when the calculator is to
// start; otherwise the exit status, after the help (0, on out) or a short
// usage text (2, on err).
int parse_calculator_options(int argc, const char* const* argv, CalculatorOptions& options, std::ostream& out,
                             std::ostream& err);

}  // namespace voran

#include "console/frame/command_line.h"

namespace voran {

std::string command_line_text;

std::string join_arguments(int argument_count, char** arguments) {
  std::string text;
  for (int i = 1; i < argument_count; ++i) {
    if (i > 1) text += ' ';
    if (arguments[i] != nullptr) text += arguments[i];
  }
  return text;
}

}  // namespace voran

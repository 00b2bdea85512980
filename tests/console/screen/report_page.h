// report_page: prints the calculator's report of the worked example case
// (pre-operative 42.5 at 10 and 43.5, post-operative 43.0 at 15 and 43.25,
// wound 120) the way the report prints it: literal lines through
// fit_text_on_line, formatted lines with a line end, the exit prompt last
// without one. Shared by the picture test and the printing benchmark.
#pragma once

#include <string>

#include "console/screen/print.h"
#include "console/screen/text_cursor.h"

namespace voran::test {

inline void print_literal_line(const std::string& text) {
  fit_text_on_line(text);
  print_text(text, 0);
  print_text("", 1);
}

inline void print_empty_line() { print_text("", 1); }

inline void print_report_page() {
  clear_screen(0, 0, 0);
  print_empty_line();
  print_literal_line("  Pre-op");
  print_empty_line();
  print_text("      42.50    10", 1);
  print_text("      43.50   100", 1);
  print_empty_line();
  print_text("     Sph=  42.50000   Cyl=  1.00000   Axis= 100   SE=  43.00000", 1);
  print_empty_line();
  print_literal_line("  Post-op");
  print_empty_line();
  print_text("      43.00    15", 1);
  print_text("      43.25   105", 1);
  print_empty_line();
  print_text("     Sph=  43.00000   Cyl=  0.25000   Axis= 105   SE=  43.12500", 1);
  print_empty_line();
  print_empty_line();
  print_literal_line(" ----------------------------------------------------------------");
  print_empty_line();
  print_text("  You have created     Sph  -0.25252   Cyl  0.75505  at Axis  98", 1);
  print_empty_line();
  print_text("  Operated from 120 degree direction --", 1);
  print_empty_line();
  print_text("     With-the-Wound (WTW) you have created  -0.14657", 1);
  print_empty_line();
  print_text("     Against-the-Wound (ATW) you have created   0.39657", 1);
  print_empty_line();
  print_empty_line();
  print_empty_line();
  const std::string prompt = "   Press <Esc> to terminate the program, any other key to repeat";
  fit_text_on_line(prompt);
  print_text(prompt, 0);
}

}  // namespace voran::test

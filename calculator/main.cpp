// voran: the keratometry calculator's program entry. The command line is read
// first, so that a wrong option ends the program before any window opens. As
// the system's entry wrapper does, SDL then starts with no subsystem (only
// the no-parachute flag) before the process frame takes over; the frame runs
// the calculator's script on its program thread and ends the process itself.
#include <SDL.h>

#include <iostream>

#include "calculator/case_log.h"
#include "calculator/command_options.h"
#include "calculator/script.h"
#include "console/frame/startup.h"

int main(int argc, char** argv) {
  voran::CalculatorOptions options;
  const int status = voran::parse_calculator_options(argc, argv, options, std::cout, std::cerr);
  if (status >= 0) return status;
  voran::set_case_log_path(options.case_log);
  SDL_Init(SDL_INIT_NOPARACHUTE);
  return voran::process_main(argc, argv, voran::run_calculator_script);
}

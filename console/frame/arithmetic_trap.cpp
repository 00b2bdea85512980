#include "console/frame/arithmetic_trap.h"

#include <csignal>
#include <cstdlib>

#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"

namespace voran {

namespace {

void on_arithmetic_trap(int) {
  raise_error(error_code::division_by_zero);
  // raise_error ends the process for a critical code; returning from here
  // would run the faulting instruction again.
  std::_Exit(0);
}

}  // namespace

void install_arithmetic_trap_handler() {
  struct sigaction action {};
  action.sa_handler = on_arithmetic_trap;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

}  // namespace voran

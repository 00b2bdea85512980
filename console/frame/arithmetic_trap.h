// arithmetic_trap: an arithmetic trap on the program thread becomes the
// critical error 11 ("Division by zero").
//
// Needs: errors.
#pragma once

namespace voran {

// Installs the handler for the process's arithmetic traps.
void install_arithmetic_trap_handler();

}  // namespace voran

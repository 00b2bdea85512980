// statement: the end of one statement of the calculator's script. After every
// statement the script runs the statement check with the statement's step
// number whenever the event flag is set; the check reports a pending error
// under that number, holds a pause and stops the script when the process ends.
//
// Needs: shared_words (event flag), statement_check.
#pragma once

#include <cstdint>

#include "console/frame/statement_check.h"
#include "console/runtime/shared_words.h"

namespace voran {

inline void end_statement(std::uint32_t step) {
  if (event_flag.load() != 0) statement_check(step);
}

}  // namespace voran

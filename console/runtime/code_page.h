// code_page: the character byte -> Unicode table shared by printing, fonts and
// the keyboard (code page 437 with symbols for 1 to 31 and 127).
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran {

extern const std::uint16_t code_page_table[256];

}  // namespace voran

// utf8_text: texts from the user's files (group values, file names) made
// safe to letter. cairo refuses a string that is not valid UTF-8 and stops
// drawing altogether, so every invalid byte sequence is shown as U+FFFD.
//
// Needs: nothing but the C++ library.
#pragma once

#include <string>
#include <string_view>

namespace voran::plot {

bool is_valid_utf8(std::string_view text);

// The text with each maximal invalid sequence (a stray continuation byte, a
// truncated, overlong or surrogate sequence, a byte that never starts one)
// replaced by U+FFFD; valid text comes back unchanged.
std::string valid_utf8(std::string_view text);

}  // namespace voran::plot

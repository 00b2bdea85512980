// error_codes: the run-time error codes that this system raises, by name. The
// number is what the error report quotes; error_messages gives the texts and
// says which codes are critical.
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran {

using ErrorCode = std::uint32_t;

namespace error_code {

inline constexpr ErrorCode illegal_function_call = 5;
inline constexpr ErrorCode out_of_memory = 7;
inline constexpr ErrorCode type_mismatch = 13;
inline constexpr ErrorCode invalid_handle = 258;

// Critical: they end the process at once.
inline constexpr ErrorCode division_by_zero = 11;      // an arithmetic trap
inline constexpr ErrorCode image_table_full = 502;     // the image table could not grow
inline constexpr ErrorCode image_free_list_full = 503; // nor the list of its free slots
inline constexpr ErrorCode line_editor_snapshot = 516; // the line editor's copy of the page
inline constexpr ErrorCode line_editor_working = 517;  // the line editor's working page

}  // namespace error_code

}  // namespace voran

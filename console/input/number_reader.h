// number_reader: the rules by which the line editor reads its typed text.
//
// The text is split into comma-separated fields (a field may be quoted); the
// last field is read into its variable by the variable's type. A text that
// breaks a rule is unreadable, and the editor takes back the keystroke that
// made it so. Floating-point fields follow one grammar for single, double and
// extended precision, with range limits for single and double that refuse a
// text before it can stand for a value the type cannot hold.
//
// Pure: no console state. Needs only the C library's conversion.
//
// Needs: the C library (the number conversion).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voran {

// Type codes of the editor's variables: bits 0 to 8 the width in bits, bit 29
// a floating-point type.
inline constexpr std::uint32_t type_floating = 0x20000000;
inline constexpr std::uint32_t type_width_mask = 0x1FF;
inline constexpr std::uint32_t type_single = 0x20000020;
inline constexpr std::uint32_t type_double = 0x20000040;
inline constexpr std::uint32_t type_extended = 0x20000100;  // stored as long double

// One entry of the editor's variable list.
struct InputVariable {
  void* storage = nullptr;
  std::uint32_t type = 0;
};

// Sets a numeric variable to 0, all of its bytes cleared.
void clear_variable(const InputVariable& variable);

// Reads a floating-point field into the variable (which is set to 0 first).
// Returns false when the field is unreadable for the variable's type.
bool read_float_field(std::string_view field, const InputVariable& variable);

// Splits text into at most count fields (quotes removed). Returns the 0-based
// index of the last field, or -1 when the text is unreadable (too many fields,
// or a byte after a closing quote). fields gets count entries.
int split_fields(std::string_view text, std::size_t count, std::vector<std::string>& fields);

// The editor's check: split the text and read its last field into the
// matching variable. Returns whether the text is readable.
bool read_typed_text(std::string_view text, const InputVariable* variables, std::size_t count,
                     std::vector<std::string>& fields);

}  // namespace voran

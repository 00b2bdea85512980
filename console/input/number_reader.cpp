#include "console/input/number_reader.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>

namespace voran {

namespace {

// Limits of the range check: the most zeros right after the point, the
// largest and smallest decimal power with the leading digits of the largest
// and smallest magnitude, and the most digits a number with a fraction may have.
struct RangeLimits {
  int max_fraction_zeros;
  int top_power;
  const char* top_digits;
  int bottom_power;
  const char* bottom_digits;
  int max_digits;
};

//                                    zeros  power  digits      power  digits     digits
constexpr RangeLimits single_limits{  43,    39,    "3402823",  -44,   "1401298",  8};
constexpr RangeLimits double_limits{  322,   309,   "17976931", -323,  "4940656",  16};

// Exponents above this are all equally out of range.
constexpr std::uint64_t exponent_bound = 1'000'000'000'000;

std::uint32_t width_of(std::uint32_t type) { return type & type_width_mask; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

void store(const InputVariable& variable, long double value) {
  switch (width_of(variable.type)) {
    case 32: *static_cast<float*>(variable.storage) = static_cast<float>(value); break;
    case 64: *static_cast<double*>(variable.storage) = static_cast<double>(value); break;
    default: *static_cast<long double*>(variable.storage) = value; break;
  }
}

// "&" literals: &Hhhhh (up to 16 hexadecimal digits) or &Ooooo (up to 22
// octal digits, the 22nd only when the first is 0 or 1, so the value fits in
// 64 bits). The value goes to the variable rounded once to its type.
bool read_base_literal(std::string_view field, const InputVariable& variable) {
  if (field.size() == 1) return true;
  char kind = field[1];
  std::string_view digits = field.substr(2);
  std::uint64_t value = 0;
  if (kind == 'H' || kind == 'h') {
    if (digits.size() > 16) return false;
    for (char c : digits) {
      int d;
      if (is_digit(c)) d = c - '0';
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else return false;
      value = value * 16 + static_cast<std::uint64_t>(d);
    }
  } else if (kind == 'O' || kind == 'o') {
    if (digits.size() > 22) return false;
    if (digits.size() == 22 && digits[0] != '0' && digits[0] != '1') return false;
    for (char c : digits) {
      if (c < '0' || c > '7') return false;
      value = value * 8 + static_cast<std::uint64_t>(c - '0');
    }
  } else {
    return false;
  }
  // Exact in extended precision; one rounding to the variable's type.
  store(variable, static_cast<long double>(value));
  return true;
}

// Compares the leading significant digits with a limit's digits. Returns +1
// when the first differing digit is larger, -1 when smaller, 0 when equal.
int compare_leading(const std::string& significant, const char* limit) {
  std::size_t count = std::min(significant.size(), std::strlen(limit));
  for (std::size_t i = 0; i < count; ++i) {
    if (significant[i] > limit[i]) return 1;
    if (significant[i] < limit[i]) return -1;
  }
  return 0;
}

locale_t c_locale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

}  // namespace

void clear_variable(const InputVariable& variable) {
  if (variable.storage == nullptr) return;
  std::size_t bytes;
  switch (width_of(variable.type)) {
    case 8: bytes = 1; break;
    case 16: bytes = 2; break;
    case 32: bytes = 4; break;
    case 64: bytes = 8; break;
    default:
      if ((variable.type & type_floating) == 0) return;  // not a numeric type this editor knows
      bytes = sizeof(long double);
      break;
  }
  std::memset(variable.storage, 0, bytes);
}

bool read_float_field(std::string_view field, const InputVariable& variable) {
  clear_variable(variable);
  if (field.empty()) return true;
  if (field[0] == '&') return read_base_literal(field, variable);

  const std::uint32_t width = width_of(variable.type);
  const std::size_t n = field.size();
  std::size_t i = 0;
  int int_digits = 0;     // digits before the point, a lone "0" not counted
  int frac_digits = 0;    // digits after the point
  int frac_zeros = 0;     // zeros right after the point before a nonzero digit
  std::string significant;  // digits without leading zeros, trailing zeros kept
  std::uint64_t exponent = 0;
  bool exponent_negative = false;
  std::size_t exponent_digits = 0;
  std::size_t exponent_letter = std::string_view::npos;

  if (field[i] == '-') ++i;
  if (i == n) return true;  // a lone minus sign reads as 0
  if (field[i] == '0') {
    if (i + 1 == n) return true;  // "0" and "-0"
    if (field[i + 1] != '.') return false;
    ++i;
  } else {
    if (is_exponent_letter(field[i])) return false;
    while (i < n && is_digit(field[i])) {
      ++int_digits;
      significant += field[i];
      ++i;
    }
  }
  bool nonzero_seen = int_digits > 0;

  if (i < n && field[i] == '.') {
    ++i;
    bool right_after_point = true;
    bool fraction_nonzero = false;
    while (i < n && !is_exponent_letter(field[i])) {
      char c = field[i];
      if (!is_digit(c)) return false;
      ++frac_digits;
      if (c != '0') fraction_nonzero = nonzero_seen = true;
      if (!fraction_nonzero) ++frac_zeros;
      if (!significant.empty() || c != '0') significant += c;
      right_after_point = false;
      ++i;
    }
    // A letter right after the point, or before any nonzero digit, is no exponent.
    if (i < n && (right_after_point || !nonzero_seen)) return false;
  }

  if (i < n) {
    char c = field[i];
    if (c == 'D' || c == 'd') {
      if (width == 32) return false;
    } else if (c != 'E' && c != 'e') {
      return false;
    }
    exponent_letter = i;
    ++i;
    if (i < n && (field[i] == '-' || field[i] == '+')) {
      exponent_negative = field[i] == '-';
      ++i;
    }
    if (i < n && field[i] == '0' && i + 1 < n) return false;  // no leading zero
    while (i < n && is_digit(field[i])) {
      // Held at a bound far beyond any range limit, so that a long exponent
      // can neither wrap nor come back into range.
      exponent = std::min<std::uint64_t>(exponent * 10 + static_cast<std::uint64_t>(field[i] - '0'), exponent_bound);
      ++exponent_digits;
      ++i;
    }
    if (i < n) return false;
  }

  if (width == 32 || width == 64) {
    const RangeLimits& limits = width == 32 ? single_limits : double_limits;
    if (frac_zeros == 1 && frac_digits == 1) frac_zeros = frac_digits = 0;  // a single "0" after the point
    if (frac_zeros > limits.max_fraction_zeros) return false;
    if (int_digits != 0 || frac_digits != frac_zeros) {
      const std::int64_t signed_exponent =
          exponent_negative ? -static_cast<std::int64_t>(exponent) : static_cast<std::int64_t>(exponent);
      std::int64_t power = (int_digits != 0 ? std::int64_t{int_digits} : -std::int64_t{frac_zeros}) + signed_exponent;
      if (power > limits.top_power) return false;
      if (power == limits.top_power && compare_leading(significant, limits.top_digits) > 0) return false;
      if (frac_digits != 0) {
        int digits = int_digits != 0 ? int_digits + frac_digits : frac_digits - frac_zeros;
        if (digits > limits.max_digits) return false;
      }
      if (power < limits.bottom_power) return false;
      if (power == limits.bottom_power && compare_leading(significant, limits.bottom_digits) < 0) return false;
    }
  }

  // Without any digit the value stays 0; an exponent without digits is absent.
  if (int_digits == 0 && frac_digits == 0) return true;
  std::string text(field.substr(0, exponent_letter));
  if (exponent_letter != std::string_view::npos && exponent_digits > 0) {
    text += 'E';
    text += field.substr(exponent_letter + 1);
  }
  switch (width) {
    case 32: *static_cast<float*>(variable.storage) = strtof_l(text.c_str(), nullptr, c_locale()); break;
    case 64: *static_cast<double*>(variable.storage) = strtod_l(text.c_str(), nullptr, c_locale()); break;
    default:
      // Extended fields are read in double precision and widened.
      *static_cast<long double*>(variable.storage) = strtod_l(text.c_str(), nullptr, c_locale());
      break;
  }
  return true;
}

int split_fields(std::string_view text, std::size_t count, std::vector<std::string>& fields) {
  enum class Quote { none, open, closed };
  fields.assign(count, std::string());
  if (count == 0) return -1;
  std::size_t field = 0;
  Quote quote = Quote::none;
  bool field_start = true;
  for (char c : text) {
    if (c == ',' && quote != Quote::open) {
      quote = Quote::none;
      field_start = true;
      if (++field >= count) return -1;
      continue;
    }
    if (c == '"' && field_start) {
      quote = Quote::open;
      field_start = false;
      continue;
    }
    field_start = false;
    if (c == '"' && quote == Quote::open) {
      quote = Quote::closed;
      continue;
    }
    if (quote == Quote::closed) return -1;
    fields[field] += c;
  }
  return static_cast<int>(field);
}

bool read_typed_text(std::string_view text, const InputVariable* variables, std::size_t count,
                     std::vector<std::string>& fields) {
  int last = split_fields(text, count, fields);
  if (last < 0) return false;
  const InputVariable& variable = variables[last];
  if ((variable.type & type_floating) != 0) return read_float_field(fields[static_cast<std::size_t>(last)], variable);
  // Integer and text variables are not read by this editor: only an empty field passes.
  clear_variable(variable);
  return fields[static_cast<std::size_t>(last)].empty();
}

}  // namespace voran

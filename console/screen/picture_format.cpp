#include "console/screen/picture_format.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"

namespace voran {

namespace {

// A number as sign, decimal digits D and the count I of digits before the
// point: the value is 0.D times 10 to the power I. Digits past the end of D
// read as "0".
struct DigitRecord {
  bool negative = false;
  std::string digits;
  std::int64_t point = 0;
  char exponent_letter = 'E';

  char digit(std::int64_t index) const {
    return index >= 0 && index < static_cast<std::int64_t>(digits.size()) ? digits[index] : '0';
  }
};

// A floating value in 17 significant digits, as scientific notation prints it
// (correctly rounded, like printf's "%.16e").
DigitRecord floating_digits(double value, char exponent_letter) {
  char text[48];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 16);
  (void)error;  // 48 characters hold any finite double in this form
  DigitRecord record;
  record.negative = std::signbit(value);
  record.exponent_letter = exponent_letter;
  const char* c = text;
  for (; c < end && *c != 'e'; ++c)
    if (*c != '.') record.digits += *c;
  int exponent = 0;
  std::from_chars(c + 1 + (c[1] == '+'), end, exponent);
  // Zero prints as 0.000...e+00: I = 1 like any value with one integer digit.
  record.point = exponent + 1;
  return record;
}

DigitRecord integer_digits(bool negative, std::uint64_t magnitude) {
  DigitRecord record;
  record.negative = negative;
  record.digits = std::to_string(magnitude);
  record.point = static_cast<std::int64_t>(record.digits.size());
  return record;
}

// Rounds D up at the digit before index (index >= 1 within D, or 0 for a carry
// straight out of the first digit); the digits from index on become zeros.
void round_up_before(DigitRecord& record, std::int64_t index) {
  for (std::size_t k = static_cast<std::size_t>(index); k < record.digits.size(); ++k)
    record.digits[k] = '0';
  std::int64_t k = index - 1;
  for (; k >= 0; --k) {
    if (record.digits[k] != '9') {
      ++record.digits[k];
      return;
    }
    record.digits[k] = '0';
  }
  record.digits.insert(record.digits.begin(), '1');
  ++record.point;
}

// A numeric field as the scan describes it.
struct NumericField {
  std::size_t end = 0;  // first position after the field
  bool lead_plus = false, dollar = false, star = false, comma = false, point = false;
  bool trail_plus = false, trail_minus = false;
  std::int64_t places = 0;    // P: digit places before the point
  std::int64_t decimals = 0;  // Q
  int exp_digits = 0;         // X: 0, 2 or 3

  bool sign_marked() const { return lead_plus || trail_plus || trail_minus; }
};

std::optional<NumericField> scan_numeric_field(std::string_view t, std::size_t p) {
  enum class State { start, sign, digits, decimals, exponent };
  State state = State::start;
  NumericField f;
  std::size_t i = p;
  const auto run_at = [&](std::string_view run) {
    return t[i] == run[0] && t.size() - i >= run.size() && t.compare(i, run.size(), run) == 0;
  };
  while (i < t.size()) {
    const char c = t[i];
    const bool in_number = state == State::digits || state == State::decimals;
    const bool before_point = state == State::start || state == State::sign || state == State::digits;
    const bool before_digits = state == State::start || state == State::sign;
    if (in_number || state == State::exponent) {
      if (c == '+' || c == '-') {
        (c == '+' ? f.trail_plus : f.trail_minus) = true;
        ++i;
        break;
      }
    }
    if (in_number && run_at("^^^^^")) {
      f.exp_digits = 3;
      i += 5;
      state = State::exponent;
    } else if (in_number && run_at("^^^^")) {
      f.exp_digits = 2;
      i += 4;
      state = State::exponent;
    } else if (state == State::decimals && c == '#') {
      ++f.decimals;
      ++i;
    } else if (state == State::digits && c == ',') {
      f.comma = true;
      ++f.places;
      ++i;
    } else if (before_point && c == '#') {
      ++f.places;
      state = State::digits;
      ++i;
    } else if (before_point && c == '.') {
      f.point = true;
      state = State::decimals;
      ++i;
    } else if (before_digits && run_at("**$")) {
      f.star = f.dollar = true;
      f.places = 2;
      state = State::digits;
      i += 3;
    } else if (before_digits && run_at("**")) {
      f.star = true;
      f.places = 2;
      state = State::digits;
      i += 2;
    } else if (before_digits && run_at("$$")) {
      f.dollar = true;
      f.places = 1;
      state = State::digits;
      i += 2;
    } else if (state == State::start && c == '+') {
      f.lead_plus = true;
      state = State::sign;
      ++i;
    } else {
      break;
    }
  }
  const bool reached_number =
      state == State::digits || state == State::decimals || state == State::exponent;
  if (!reached_number || f.places + f.decimals <= 0) return std::nullopt;
  f.end = i;
  return f;
}

// Length of the text field at p ("&", "!", or "\", blanks, "\"), 0 if none.
std::size_t text_field_length(std::string_view t, std::size_t p) {
  if (t[p] == '&' || t[p] == '!') return 1;
  if (t[p] != '\\') return 0;
  std::size_t j = p + 1;
  while (j < t.size() && t[j] == ' ') ++j;
  return j < t.size() && t[j] == '\\' ? j - p + 1 : 0;
}

// One layout of a field; next_digit is the index in D of the first digit not
// shown, or -1 when nothing can round (a zero follows the shown places).
struct Layout {
  std::string text;
  std::int64_t next_digit = -1;
};

Layout lay_out_fixed(const NumericField& f, const DigitRecord& r) {
  std::int64_t places = f.places;
  std::int64_t point = r.point;
  const bool minus_place = r.negative && !f.sign_marked();
  if (minus_place) --places;
  std::int64_t width = places;
  // One place in four goes to a separator.
  if (f.comma) places -= places / 4;
  if (places == 0 && point == 1 && r.digit(0) == '0') point = 0;
  bool overflow = false;
  if (places < point) {
    places = point;
    overflow = true;
    width = f.comma ? point + (point - 1) / 3 : places;
  } else if (!f.comma) {
    width = places;
  }
  const std::int64_t zeros = point < 0 ? -point : 0;
  std::int64_t integer_chars = point;
  if (f.comma) integer_chars += (integer_chars - 1) / 3;
  if (integer_chars < 0) integer_chars = 0;
  std::int64_t padding = width - integer_chars;
  const bool leading_zero = integer_chars == 0 && padding > 0;
  if (leading_zero) --padding;

  Layout out;
  if (overflow) out.text += '%';
  if (f.lead_plus) out.text += r.negative ? '-' : '+';
  if (padding > 0) out.text.append(static_cast<std::size_t>(padding), f.star ? '*' : ' ');
  if (minus_place) out.text += '-';
  if (f.dollar) out.text += '$';
  if (leading_zero) out.text += '0';
  std::int64_t next = 0;
  for (std::int64_t count = integer_chars; count >= 1; --count)
    out.text += f.comma && count % 4 == 0 ? ',' : r.digit(next++);
  if (f.point) out.text += '.';
  for (std::int64_t q = 0; q < f.decimals; ++q) out.text += q < zeros ? '0' : r.digit(next++);
  out.next_digit = zeros > f.decimals ? -1 : next;
  return out;
}

Layout lay_out_exponent(const NumericField& f, const DigitRecord& r) {
  std::int64_t places = f.places;
  const std::int64_t decimals = f.decimals;
  bool sign_place = !f.sign_marked();
  char sign_char = r.negative ? '-' : ' ';
  if (sign_place) --places;
  if (sign_place && !r.negative && places < 1) {
    ++places;
    if (places == 1 && decimals > 0) {
      places = 0;
      sign_char = '0';
    } else {
      sign_place = false;
    }
  }
  // A negative value in a field without integer places: the minus takes the
  // reserved place and the digits start after the point, as with P = 0.
  if (places < 0) places = 0;
  bool overflow = false;
  if (places == 0 && decimals == 0) {
    overflow = true;
    places = 1;
  }
  const std::int64_t exponent = places == 0 ? r.point : r.point - places;
  std::string exponent_text = std::to_string(exponent < 0 ? -exponent : exponent);
  std::int64_t exp_digits = f.exp_digits;
  if (static_cast<std::int64_t>(exponent_text.size()) > exp_digits) {
    overflow = true;
    exp_digits = static_cast<std::int64_t>(exponent_text.size());
  }

  Layout out;
  if (overflow) out.text += '%';
  if (f.lead_plus) out.text += r.negative ? '-' : '+';
  if (f.dollar) out.text += '$';
  if (sign_place) out.text += sign_char;
  std::int64_t next = 0;
  for (std::int64_t k = 0; k < places; ++k) out.text += r.digit(next++);
  if (f.point) out.text += '.';
  for (std::int64_t k = 0; k < decimals; ++k) out.text += r.digit(next++);
  out.text += r.exponent_letter;
  out.text += exponent < 0 ? '-' : '+';
  out.text.append(static_cast<std::size_t>(exp_digits) - exponent_text.size(), '0');
  out.text += exponent_text;
  out.next_digit = next;
  return out;
}

// The field's text for the number, rounded half away from zero on its decimal
// digits: one layout, and a second one after a round-up (never rounded again).
std::string format_number(const NumericField& f, DigitRecord record) {
  const auto lay_out = [&] {
    return f.exp_digits > 0 ? lay_out_exponent(f, record) : lay_out_fixed(f, record);
  };
  Layout layout = lay_out();
  const std::int64_t next = layout.next_digit;
  if (next >= 0 && next < static_cast<std::int64_t>(record.digits.size()) &&
      record.digits[next] >= '5') {
    round_up_before(record, next);
    layout = lay_out();
  }
  if (f.trail_plus) layout.text += record.negative ? '-' : '+';
  if (f.trail_minus) layout.text += record.negative ? '-' : ' ';
  return layout.text;
}

std::string format_text(std::string_view picture, std::size_t p, std::size_t length,
                        std::string_view text) {
  if (picture[p] == '&') return std::string(text);
  // "!" is a one-character field; an empty text keeps its column with a blank.
  std::string out(text.substr(0, length));
  out.resize(length, ' ');
  return out;
}

// The value of one call: a digit record or a text.
struct Value {
  bool is_text = false;
  DigitRecord number;
  std::string_view text;
};

std::int32_t run(const std::string& picture, const Value& value, std::int32_t position,
                 std::string& output) {
  const std::size_t size = picture.size();
  std::size_t p = position > 0 ? static_cast<std::size_t>(position) : 0;
  const bool started_at_zero = p == 0;
  bool wrapped = false;
  bool used = false;
  for (;;) {
    if (p >= size) {
      if (used) return 0;
      // A whole pass without a field (counted from the start, or a second
      // wrap for a caller that began elsewhere) means the template has none.
      if (started_at_zero || wrapped) {
        raise_error(error_code::illegal_function_call);
        return 0;
      }
      wrapped = true;
      p = 0;
      continue;
    }
    if (const auto field = scan_numeric_field(picture, p)) {
      if (used) return static_cast<std::int32_t>(p);
      if (value.is_text) {
        raise_error(error_code::type_mismatch);
        return 0;
      }
      output += format_number(*field, value.number);
      used = true;
      p = field->end;
      if (p >= size) return 0;
      continue;
    }
    if (const std::size_t length = text_field_length(picture, p)) {
      if (used) return static_cast<std::int32_t>(p);
      if (!value.is_text) {
        raise_error(error_code::type_mismatch);
        return 0;
      }
      output += format_text(picture, p, length, value.text);
      used = true;
      p += length;
      if (p >= size) return 0;
      continue;
    }
    if (picture[p] == '_' && p + 1 < size) ++p;
    output += picture[p];
    ++p;
  }
}

std::int32_t run_floating(const std::string& picture, double value, char exponent_letter,
                          std::int32_t position, std::string& output) {
  if (error_pending()) return 0;
  if (!std::isfinite(value)) {
    raise_error(error_code::illegal_function_call);
    return 0;
  }
  Value v;
  v.number = floating_digits(value, exponent_letter);
  return run(picture, v, position, output);
}

std::int32_t run_integer(const std::string& picture, bool negative, std::uint64_t magnitude,
                         std::int32_t position, std::string& output) {
  if (error_pending()) return 0;
  Value v;
  v.number = integer_digits(negative, magnitude);
  return run(picture, v, position, output);
}

}  // namespace

std::int32_t format_picture(const std::string& picture, float value, std::int32_t position,
                            std::string& output) {
  return run_floating(picture, static_cast<double>(value), 'E', position, output);
}

std::int32_t format_picture(const std::string& picture, double value, std::int32_t position,
                            std::string& output) {
  return run_floating(picture, value, 'D', position, output);
}

std::int32_t format_picture(const std::string& picture, std::int64_t value, std::int32_t position,
                            std::string& output) {
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return run_integer(picture, value < 0, magnitude, position, output);
}

std::int32_t format_picture(const std::string& picture, std::uint64_t value,
                            std::int32_t position, std::string& output) {
  return run_integer(picture, false, value, position, output);
}

std::int32_t format_picture(const std::string& picture, std::string_view text,
                            std::int32_t position, std::string& output) {
  if (error_pending()) return 0;
  Value v;
  v.is_text = true;
  v.text = text;
  return run(picture, v, position, output);
}

}  // namespace voran

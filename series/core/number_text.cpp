#include "series/core/number_text.h"

#include <charconv>
#include <system_error>

namespace voran::series {

namespace {

// Appends what std::to_chars writes for `args`, giving it more room until
// the whole number fits.
template <typename... Args>
void append_chars(std::string& out, const Args&... args) {
  const std::size_t start = out.size();
  for (std::size_t room = 32;; room *= 4) {
    out.resize(start + room);
    const auto [end, error] = std::to_chars(out.data() + start, out.data() + out.size(), args...);
    if (error == std::errc()) {
      out.resize(static_cast<std::size_t>(end - out.data()));
      return;
    }
  }
}

// "-0.00" (and "-0") as "0.00": a sign on a figure shown as zero says
// nothing but misleads.
void drop_sign_of_zero(std::string& text) {
  if (text.empty() || text.front() != '-') return;
  if (text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
}

}  // namespace

void append_shortest(std::string& out, double value) { append_chars(out, value); }

std::string shortest(double value) {
  std::string text;
  append_chars(text, value);
  return text;
}

std::string rounded(double value, int decimals) {
  std::string text;
  append_chars(text, value, std::chars_format::fixed, decimals);
  drop_sign_of_zero(text);
  return text;
}

std::string rounded_signed(double value, int decimals) {
  std::string text = rounded(value, decimals);
  if (text.front() != '-') text.insert(0, 1, '+');
  return text;
}

std::string significant(double value) {
  std::string text;
  append_chars(text, value, std::chars_format::general, 6);
  return text;
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string hex(std::uint64_t value, int digits) {
  std::string text;
  append_chars(text, value, 16);
  if (text.size() < static_cast<std::size_t>(digits)) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace voran::series

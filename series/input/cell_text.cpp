#include "series/input/cell_text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace voran::series {

void append_number(std::string& out, double value) {
  // Plain digits where a sheet shows them so (100000, not 1e+05: a case
  // number in a group column stays itself); an exponent for the very large
  // and the very small.
  char buffer[32];
  const double size = std::fabs(value);
  const bool plain = size == 0 || (size >= 1e-6 && size < 1e15);
  const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::optional<double> stored_number(std::string_view text) {
  // Leading and trailing blanks are allowed in XML's numbers.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

namespace {

void append_two(std::string& out, unsigned n) {
  out += char('0' + n / 10 % 10);
  out += char('0' + n % 10);
}

void append_time(std::string& out, long seconds) {
  append_two(out, unsigned(seconds / 3600));
  out += ':';
  append_two(out, unsigned(seconds / 60 % 60));
  out += ':';
  append_two(out, unsigned(seconds % 60));
}

void append_date(std::string& out, int year, unsigned month, unsigned day) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, month, day);
  out += buffer;
}

}  // namespace

bool append_serial_date(std::string& out, double serial, bool calendar_1904) {
  // The last day either calendar counts is 9999-12-31.
  if (!(serial >= 0 && serial < 2958466)) return false;
  long days = static_cast<long>(std::floor(serial));
  long seconds = std::lround((serial - static_cast<double>(days)) * 86400.0);
  if (seconds == 86400) ++days, seconds = 0;
  if (days == 0 && !calendar_1904) {
    append_time(out, seconds);
    return true;
  }
  using namespace std::chrono;
  if (!calendar_1904 && days == 60) {
    append_date(out, 1900, 2, 29);
  } else {
    // Day 1 is 1900-01-01 (or 1904-01-02); past the day that never was, one less.
    const sys_days epoch = calendar_1904 ? sys_days(year(1904) / 1 / 1)
                                         : sys_days(year(1899) / 12 / (days < 60 ? 31 : 30));
    const year_month_day date(epoch + std::chrono::days(days));
    append_date(out, int(date.year()), unsigned(date.month()), unsigned(date.day()));
  }
  if (seconds != 0) {
    out += 'T';
    append_time(out, seconds);
  }
  return true;
}

bool append_duration_time(std::string& out, std::string_view duration) {
  // PT10H30M00S, PT10H30M00.5S: hours, minutes, whole seconds.
  if (duration.substr(0, 2) != "PT") return false;
  duration.remove_prefix(2);
  long parts[3] = {0, 0, 0};
  const char units[3] = {'H', 'M', 'S'};
  for (int i = 0; i < 3; ++i) {
    long value = 0;
    const auto result = std::from_chars(duration.data(), duration.data() + duration.size(), value);
    if (result.ec != std::errc() || value < 0 || value > 1000000) return false;
    duration.remove_prefix(result.ptr - duration.data());
    if (i == 2 && !duration.empty() && duration.front() == '.') {
      duration.remove_prefix(1);
      while (!duration.empty() && duration.front() >= '0' && duration.front() <= '9') duration.remove_prefix(1);
    }
    if (duration.empty() || duration.front() != units[i]) return false;
    duration.remove_prefix(1);
    parts[i] = value;
  }
  if (!duration.empty()) return false;
  append_time(out, parts[0] * 3600 + parts[1] * 60 + parts[2]);
  return true;
}

namespace {

bool starts_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((text[i] | 0x20) != word[i]) return false;
  return true;
}

}  // namespace

bool format_shows_date(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    // The plain format's name, in English and German, holds no date.
    if (starts_with_word(code.substr(i), "general")) {
      i += 6;
    } else if (starts_with_word(code.substr(i), "standard")) {
      i += 7;
    } else if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // an escaped character, a space as wide as one, a fill
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      bool elapsed = !inside.empty();
      for (char e : inside) elapsed = elapsed && (e == 'h' || e == 'H' || e == 'm' || e == 'M' || e == 's' || e == 'S');
      if (elapsed) return true;
      i = close;
    } else {
      switch (c) {
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y': case 'h': case 'H': case 's': case 'S':
          return true;
        default: break;
      }
    }
  }
  return false;
}

bool builtin_format_shows_date(unsigned id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

}  // namespace voran::series

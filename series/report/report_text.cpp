#include "series/report/report_text.h"

#include "series/plot/utf8_text.h"

namespace voran::report {

namespace {

constexpr const char* ellipsis = "\u2026";

bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string fitted(cairo_t* cr, const std::string& given, const plot::TextStyle& style, double width,
                   Cut cut) {
  const std::string text = plot::valid_utf8(given);
  if (plot::text_width(cr, text, style) <= width) return text;
  // The most characters that fit beside the ellipsis, found by halving.
  std::size_t low = 0, high = text.size();
  auto candidate = [&](std::size_t keep) {
    if (cut == Cut::end) {
      while (keep > 0 && !starts_character(text[keep])) --keep;
      return text.substr(0, keep) + ellipsis;
    }
    std::size_t from = text.size() - keep;
    while (from < text.size() && !starts_character(text[from])) ++from;
    return ellipsis + text.substr(from);
  };
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (plot::text_width(cr, candidate(middle), style) <= width) low = middle;
    else high = middle - 1;
  }
  return candidate(low);
}

std::vector<std::string> wrapped(cairo_t* cr, const std::string& text, const plot::TextStyle& style,
                                 double width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (line.empty() || plot::text_width(cr, longer, style) <= width) {
      line = longer;
    } else {
      lines.push_back(fitted(cr, line, style, width));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(fitted(cr, line, style, width));
  return lines;
}

}  // namespace voran::report

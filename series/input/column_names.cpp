#include "series/input/column_names.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "calculator/case_fields.h"
#include "series/input/line_ends.h"
#include "series/input/text_encoding.h"

namespace voran::series {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

const std::vector<std::string_view>& series_columns() {
  static const std::vector<std::string_view> columns = [] {
    std::vector<std::string_view> all(reading_columns.begin(), reading_columns.end());
    all.push_back(pre_axis2_column);
    all.push_back(post_axis2_column);
    all.insert(all.end(), outcome_columns.begin(), outcome_columns.end());
    return all;
  }();
  return columns;
}

std::string header_key(std::string_view text) {
  std::string key(trimmed(text));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::string ColumnNames::add(std::string_view mapping) {
  const std::size_t equals = mapping.find('=');
  if (equals == std::string_view::npos) return "not NAME=HEADER: \"" + std::string(mapping) + "\"";
  const std::string column = header_key(mapping.substr(0, equals));
  const std::string_view header = trimmed(mapping.substr(equals + 1));
  const auto& known = series_columns();
  if (std::find(known.begin(), known.end(), column) == known.end()) {
    std::string list;
    for (std::string_view name : known) (list += list.empty() ? "" : ", ") += name;
    return "no column \"" + column + "\" to map (the columns are " + list + ")";
  }
  if (header.empty()) return "no header text for " + column;
  // Two columns read from one header column would be the same cells twice.
  for (const auto& [other, text] : headers_)
    if (other != column && header_key(text) == header_key(header))
      return other + " and " + column + " both map to \"" + std::string(header) + "\"";
  headers_[column] = std::string(header);
  return {};
}

std::string ColumnNames::add_file(const std::string& path) {
  // Read through stdio, whose read errors (a folder, /proc/self/mem) are
  // its error flag rather than an exception.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return path + ": " + std::strerror(errno);
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) bytes.append(buffer, n);
  if (std::ferror(in.get())) return path + ": " + std::strerror(errno != 0 ? errno : EIO);
  // Written in whatever encoding the tables are, so read as they are.
  TextDecoder decoder;
  std::string scratch;
  std::string text(decoder.decode(bytes, scratch));
  if (decoder.error().empty()) text += decoder.finish(scratch);
  if (!decoder.error().empty()) return path + ": " + decoder.error();
  std::size_t number = 0;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string_view line = trimmed(take_line(rest));
    ++number;
    if (line.empty() || line.front() == '#') continue;
    if (std::string reason = add(line); !reason.empty()) return path + ":" + std::to_string(number) + ": " + reason;
  }
  return {};
}

std::string ColumnNames::key_of(std::string_view column) const {
  const auto found = headers_.find(column);
  return header_key(found == headers_.end() ? column : std::string_view(found->second));
}

std::string ColumnNames::text_of(std::string_view column) const {
  const auto found = headers_.find(column);
  return found == headers_.end() ? std::string(column) : found->second;
}

}  // namespace voran::series

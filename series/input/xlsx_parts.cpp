#include "series/input/xlsx_parts.h"

#include <charconv>
#include <memory>
#include <unordered_map>

#include "series/input/cell_text.h"
#include "series/input/xml_stream.h"

namespace voran::series {

namespace {

constexpr std::size_t max_styles = std::size_t(1) << 20;

struct Relationship {
  std::string id, type, target;
};

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::unique_ptr<XmlStream> open_part(const ZipArchive& archive, const std::string& part, std::string& error) {
  std::unique_ptr<ZipEntry> entry = archive.open_entry(part, error);
  return entry ? std::make_unique<XmlStream>(std::move(entry)) : nullptr;
}

// An unsigned number, or none.
std::optional<std::size_t> whole_number(std::string_view text) {
  std::size_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

// The path of a part a relationship of `from` leads to: relative to the
// folder of `from`, or from the archive's root when it begins with a slash.
std::string part_path(std::string_view from, std::string_view target) {
  std::vector<std::string> segments;
  if (target.empty() || target.front() != '/') {
    const std::size_t slash = from.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view() : from.substr(0, slash);
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      segments.emplace_back(folder.substr(0, next));
      folder = next == std::string_view::npos ? std::string_view() : folder.substr(next + 1);
    }
  }
  while (!target.empty()) {
    const std::size_t next = target.find('/');
    const std::string_view segment = target.substr(0, next);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.emplace_back(segment);
    }
    target = next == std::string_view::npos ? std::string_view() : target.substr(next + 1);
  }
  std::string path;
  for (const std::string& segment : segments) (path += path.empty() ? "" : "/") += segment;
  return path;
}

// The relationships of a part (from its _rels/NAME.rels); none when it has
// no such part.
bool read_relationships(const ZipArchive& archive, const std::string& part, std::vector<Relationship>& out,
                        std::string& error) {
  const std::size_t slash = part.rfind('/');
  const std::string rels = (slash == std::string::npos ? std::string() : part.substr(0, slash + 1)) + "_rels/" +
                           part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
  if (!archive.contains(rels)) return true;
  std::unique_ptr<XmlStream> stream = open_part(archive, rels, error);
  if (!stream) return false;
  while (stream->next()) {
    if (!stream->at_element() || stream->local_name() != "Relationship") continue;
    Relationship r;
    bool external = false;
    for (bool on = stream->first_attribute(); on; on = stream->next_attribute()) {
      if (!stream->namespace_uri().empty()) continue;
      const std::string_view name = stream->local_name();
      if (name == "Id") r.id = stream->value();
      else if (name == "Type") r.type = stream->value();
      else if (name == "Target") r.target = stream->value();
      else if (name == "TargetMode") external = stream->value() == "External";
    }
    stream->back_to_element();
    if (!external && out.size() < max_styles) out.push_back(std::move(r));
  }
  error = stream->error();
  return error.empty();
}

}  // namespace

bool read_workbook_part(const ZipArchive& archive, XlsxWorkbookPart& out, std::string& error) {
  const std::string part = "xl/workbook.xml";
  std::vector<Relationship> relationships;
  if (!read_relationships(archive, part, relationships, error)) return false;
  std::unique_ptr<XmlStream> stream = open_part(archive, part, error);
  if (!stream) return false;
  while (stream->next()) {
    if (!stream->at_element()) continue;
    const std::string_view element = stream->local_name();
    if (element == "workbookPr") {
      const std::string_view flag = stream->attribute("", "date1904");
      out.calendar_1904 = flag == "1" || flag == "true";
    } else if (element == "sheet") {
      XlsxSheet sheet;
      std::string id;
      for (bool on = stream->first_attribute(); on; on = stream->next_attribute()) {
        if (stream->local_name() == "name" && stream->namespace_uri().empty()) sheet.name = stream->value();
        else if (stream->local_name() == "id" && !stream->namespace_uri().empty()) id = stream->value();
      }
      stream->back_to_element();
      for (const Relationship& r : relationships) {
        if (r.id != id) continue;
        sheet.part = part_path(part, r.target);
        sheet.worksheet = ends_with(r.type, "/worksheet");
      }
      if (out.sheets.size() >= max_styles) {
        error = part + " names more than " + std::to_string(max_styles) + " sheets";
        return false;
      }
      out.sheets.push_back(std::move(sheet));
    }
  }
  if (!stream->error().empty()) {
    error = stream->error();
    return false;
  }
  for (const Relationship& r : relationships) {
    if (ends_with(r.type, "/sharedStrings")) out.shared_strings = part_path(part, r.target);
    else if (ends_with(r.type, "/styles")) out.styles = part_path(part, r.target);
  }
  return true;
}

void decode_escapes(std::string& text, std::size_t from) {
  std::size_t at = text.find("_x", from);
  if (at == std::string::npos) return;
  std::string out = text.substr(0, at);
  while (at < text.size()) {
    unsigned code = 0;
    const bool escape = text.compare(at, 2, "_x") == 0 && at + 7 <= text.size() && text[at + 6] == '_' &&
                        std::from_chars(text.data() + at + 2, text.data() + at + 6, code, 16).ptr ==
                            text.data() + at + 6;
    // Surrogates make no character on their own: such an escape stays text.
    if (!escape || (code >= 0xD800 && code <= 0xDFFF)) {
      out += text[at++];
      continue;
    }
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | code >> 6);
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xE0 | code >> 12);
      out += char(0x80 | (code >> 6 & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
    at += 7;
  }
  text = std::move(out);
}

bool read_rich_text(XmlStream& stream, std::string& out, std::size_t limit) {
  const std::size_t from = out.size();
  if (stream.empty_element()) return true;
  const int start = stream.depth();
  while (stream.next()) {
    if (stream.at_end_element() && stream.depth() == start) {
      decode_escapes(out, from);
      return true;
    }
    if (!stream.at_element()) continue;
    const std::string_view element = stream.local_name();
    if (element == "t") {
      if (!stream.append_text(out, limit)) return false;
    } else if (element == "rPh" || element == "phoneticPr") {
      if (!stream.skip()) return false;
    }
  }
  return false;
}

bool SharedStrings::read(const ZipArchive& archive, const std::string& part, std::string& error) {
  pool_.clear();
  ends_.clear();
  if (part.empty() || !archive.contains(part)) return true;
  std::unique_ptr<XmlStream> stream = open_part(archive, part, error);
  if (!stream) return false;
  while (stream->next()) {
    if (!stream->at_element() || stream->local_name() != "si") continue;
    if (ends_.size() == most_strings_) {
      error = part + " holds more than " + std::to_string(most_strings_) + " shared strings";
      return false;
    }
    if (!read_rich_text(*stream, pool_, most_bytes_)) {
      error = stream->error();
      if (stream->over_limit())
        error = part + " holds more than " + std::to_string(most_bytes_) + " bytes of shared strings";
      return false;
    }
    ends_.push_back(static_cast<std::uint32_t>(pool_.size()));
  }
  error = stream->error();
  return error.empty();
}

std::optional<std::string_view> SharedStrings::at(std::size_t index) const {
  if (index >= ends_.size()) return std::nullopt;
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(pool_).substr(begin, ends_[index] - begin);
}

bool DateStyles::read(const ZipArchive& archive, const std::string& part, std::string& error) {
  date_.clear();
  if (part.empty() || !archive.contains(part)) return true;
  std::unique_ptr<XmlStream> stream = open_part(archive, part, error);
  if (!stream) return false;
  std::unordered_map<std::size_t, bool> custom;  // numFmtId -> shows a date
  bool in_cell_formats = false;
  while (stream->next()) {
    if (stream->at_end_element() && stream->local_name() == "cellXfs") in_cell_formats = false;
    if (!stream->at_element()) continue;
    const std::string_view element = stream->local_name();
    if (element == "numFmt") {
      const std::optional<std::size_t> id = whole_number(stream->attribute("", "numFmtId"));
      if (id && custom.size() < max_styles) custom[*id] = format_shows_date(stream->attribute("", "formatCode"));
    } else if (element == "cellXfs") {
      in_cell_formats = !stream->empty_element();
    } else if (element == "xf" && in_cell_formats) {
      if (date_.size() == max_styles) {
        error = part + " holds more than " + std::to_string(max_styles) + " cell formats";
        return false;
      }
      const std::size_t id = whole_number(stream->attribute("", "numFmtId")).value_or(0);
      const auto found = custom.find(id);
      date_.push_back(found != custom.end() ? found->second : builtin_format_shows_date(static_cast<unsigned>(id)));
    }
  }
  error = stream->error();
  return error.empty();
}

}  // namespace voran::series

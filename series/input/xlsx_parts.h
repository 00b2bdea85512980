// xlsx_parts: the parts of an .xlsx besides its sheets' cells: the
// relationships that lead from the workbook to each part, the list of
// sheets, the shared strings and which cell styles show dates.
//
// The shared strings are held for the whole read (a sheet's cells point
// into them): at most max_shared_strings strings and max_shared_bytes bytes
// of text, about 100 MB in all at worst; a larger table is refused with the
// reason. A real sheet of a million rows with a text column holds far less:
// one copy of each distinct text.
//
// Needs: zip_archive, xml_stream, cell_text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "series/input/zip_archive.h"

namespace voran::series {

inline constexpr std::size_t max_shared_strings = std::size_t(1) << 22;
inline constexpr std::size_t max_shared_bytes = std::size_t(1) << 26;
// The small parts (relationships, the workbook) are read whole, up to this.
inline constexpr std::size_t max_small_part = std::size_t(16) << 20;

struct XlsxSheet {
  std::string name;
  std::string part;  // its path in the archive; empty when none is named
  bool worksheet = true;  // false: a chart sheet, no table
};

struct XlsxWorkbookPart {
  std::vector<XlsxSheet> sheets;
  bool calendar_1904 = false;
  std::string shared_strings;  // parts, empty when the workbook has none
  std::string styles;
};

// The workbook part (xl/workbook.xml), its sheets' parts from its
// relationships. False with the reason on a fault.
bool read_workbook_part(const ZipArchive& archive, XlsxWorkbookPart& out, std::string& error);

// The text of a cell's <si> or <is> element, with its run texts joined and
// its phonetic guides left out; the stream stands on the element's start and
// is left past its end.
class XmlStream;
bool read_rich_text(XmlStream& stream, std::string& out, std::size_t limit);

// Replaces the _xHHHH_ escapes a workbook writes for characters XML cannot
// hold (_x000D_ is a carriage return) from offset on.
void decode_escapes(std::string& text, std::size_t from = 0);

class SharedStrings {
 public:
  explicit SharedStrings(std::size_t most_strings = max_shared_strings, std::size_t most_bytes = max_shared_bytes)
      : most_strings_(most_strings), most_bytes_(most_bytes) {}
  bool read(const ZipArchive& archive, const std::string& part, std::string& error);
  std::optional<std::string_view> at(std::size_t index) const;
  std::size_t size() const { return ends_.size(); }

 private:
  std::size_t most_strings_, most_bytes_;
  std::string pool_;
  std::vector<std::uint32_t> ends_;
};

// Which cell styles (the s= of a cell, an index into cellXfs) show dates.
class DateStyles {
 public:
  bool read(const ZipArchive& archive, const std::string& part, std::string& error);
  bool is_date(std::size_t style) const { return style < date_.size() && date_[style]; }

 private:
  std::vector<bool> date_;
};

}  // namespace voran::series

#include "series/input/xlsx_workbook.h"

#include <charconv>

#include "series/input/cell_text.h"
#include "series/input/xlsx_parts.h"
#include "series/input/xml_stream.h"

namespace voran::series {

namespace {

// The column of a cell reference (B12 -> 1), or none beyond XFD.
std::optional<std::size_t> reference_column(std::string_view reference) {
  std::size_t column = 0, letters = 0;
  for (char c : reference) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + std::size_t(c - 'A' + 1);
    if (++letters > 3) return std::nullopt;
  }
  if (letters == 0 || column > max_sheet_columns) return std::nullopt;
  return column - 1;
}

std::optional<std::size_t> row_number(std::string_view text) {
  std::size_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

class XlsxWorkbook final : public Workbook {
 public:
  explicit XlsxWorkbook(std::unique_ptr<ZipArchive> archive) : archive_(std::move(archive)) {}

  bool open(WorkbookError& error) {
    std::string reason;
    if (!read_workbook_part(*archive_, parts_, reason)) {
      error = {{}, 0, reason};
      return false;
    }
    return true;
  }

  bool sheet_names(std::vector<std::string>& names) override {
    names.clear();
    for (const XlsxSheet& sheet : parts_.sheets) names.push_back(sheet.name);
    return true;
  }

  bool open_sheet(std::string_view choice) override {
    std::vector<std::string> names;
    sheet_names(names);
    std::string reason;
    const std::optional<std::size_t> index = choose_sheet(names, choice, reason);
    if (!index) return fail(0, reason);
    const XlsxSheet& sheet = parts_.sheets[*index];
    sheet_ = sheet.name;
    if (!sheet.worksheet) return fail(0, "a chart, not a table");
    if (sheet.part.empty()) return fail(0, "the workbook names no part for this sheet");
    if (!strings_read_) {
      if (!strings_.read(*archive_, parts_.shared_strings, reason) || !styles_.read(*archive_, parts_.styles, reason))
        return fail(0, reason);
      strings_read_ = true;
    }
    std::unique_ptr<ZipEntry> entry = archive_->open_entry(sheet.part, reason);
    if (!entry) return fail(0, reason);
    stream_ = std::make_unique<XmlStream>(std::move(entry));
    in_data_ = done_ = false;
    last_row_ = 0;
    return true;
  }

  bool next_row(SheetRow& row) override {
    if (!stream_ || done_ || error_) return false;
    while (stream_->next()) {
      if (stream_->at_end_element()) {
        if (in_data_ && stream_->local_name() == "sheetData") break;
        continue;
      }
      if (!stream_->at_element()) continue;
      const std::string_view element = stream_->local_name();
      if (!in_data_) {
        if (element == "sheetData") {
          if (stream_->empty_element()) break;
          in_data_ = true;
        }
        continue;
      }
      if (element != "row") {
        if (!stream_->skip()) break;
        continue;
      }
      if (!read_row()) return false;
      if (builder_.has_value()) {
        builder_.hand_over(row);
        return true;
      }
    }
    done_ = true;
    if (!stream_->error().empty()) stream_fault();
    return false;
  }

 private:
  bool read_row() {
    std::size_t number = last_row_ + 1;
    const std::string_view r = stream_->attribute("", "r");
    if (!r.empty()) {
      const std::optional<std::size_t> n = row_number(r);
      if (!n || *n == 0) return fail(last_row_ + 1, "a row numbered \"" + shown(r) + "\"");
      if (*n <= last_row_)
        return fail(*n, "row " + std::to_string(*n) + " comes after row " + std::to_string(last_row_));
      number = *n;
    }
    if (number > max_sheet_rows)
      return fail(number, "beyond the last row a sheet may have (" + std::to_string(max_sheet_rows) + ")");
    last_row_ = number;
    builder_.start(number);
    next_column_ = 0;
    if (stream_->empty_element()) return true;
    const int depth = stream_->depth();
    while (stream_->next()) {
      if (stream_->at_end_element() && stream_->depth() == depth) return true;
      if (!stream_->at_element()) continue;
      if (stream_->local_name() == "c") {
        if (!read_cell()) return false;
      } else if (!stream_->skip()) {
        break;
      }
    }
    return stream_fault();
  }

  bool read_cell() {
    std::string_view type;
    std::size_t style = 0;
    std::optional<std::size_t> column = next_column_;
    for (bool on = stream_->first_attribute(); on; on = stream_->next_attribute()) {
      if (!stream_->namespace_uri().empty()) continue;
      const std::string_view name = stream_->local_name();
      if (name == "r") column = reference_column(stream_->value());
      else if (name == "s") style = row_number(stream_->value()).value_or(0);
      else if (name == "t") type_ = stream_->value(), type = type_;
    }
    stream_->back_to_element();
    const std::size_t row = builder_.number();
    if (!column) return fail(row, "a cell beyond the last column a sheet may have (XFD)");
    if (*column < next_column_)
      return fail(row, "cell " + where(*column) + " comes after cell " + where(next_column_ - 1));
    next_column_ = *column + 1;
    if (stream_->empty_element()) return true;

    value_.clear();
    bool has_value = false;
    const int depth = stream_->depth();
    while (stream_->next()) {
      if (stream_->at_end_element() && stream_->depth() == depth) return !has_value || put(*column, type, style);
      if (!stream_->at_element()) continue;
      const std::string_view element = stream_->local_name();
      if (element == "v") {
        value_.clear();
        if (!stream_->append_text(value_, max_cell_bytes)) break;
        has_value = true;
      } else if (element == "is") {
        value_.clear();
        if (!read_rich_text(*stream_, value_, max_cell_bytes)) break;
        has_value = true;
      } else if (!stream_->skip()) {
        break;  // a formula, or what a later version adds
      }
    }
    if (stream_->over_limit())
      return fail(row, "cell " + where(*column) + " holds more than " + std::to_string(max_cell_bytes) + " bytes");
    return stream_fault();
  }

  // A fault of the XML or the archive: named by the XML's line, not by a
  // row (the XML is read ahead of the rows handed over).
  bool stream_fault() {
    return fail(0, stream_->error().empty() ? "bad XML in the sheet: it ends early" : stream_->error());
  }

  std::string where(std::size_t column) const { return column_letters(column) + std::to_string(builder_.number()); }

  // The cell's value as its type says.
  bool put(std::size_t column, std::string_view type, std::size_t style) {
    const std::size_t row = builder_.number();
    bool fits = true;
    if (type.empty() || type == "n") {
      const std::optional<double> number = stored_number(value_);
      if (!number) return fail(row, "cell " + where(column) + " holds no number: \"" + shown(value_) + "\"");
      const std::size_t mark = builder_.mark();
      if (styles_.is_date(style) && append_serial_date(builder_.texts(), *number, parts_.calendar_1904)) {
        fits = builder_.put_since(column, CellKind::date, mark);
      } else {
        append_number(builder_.texts(), *number);
        fits = builder_.put_since(column, CellKind::number, mark);
      }
    } else if (type == "s") {
      const std::optional<std::size_t> index = row_number(value_);
      const std::optional<std::string_view> text = index ? strings_.at(*index) : std::nullopt;
      if (!text)
        return fail(row, "cell " + where(column) + " names shared string " + shown(value_) + " of " +
                             std::to_string(strings_.size()));
      fits = builder_.put(column, CellKind::text, *text);
    } else if (type == "str" || type == "inlineStr") {
      decode_escapes(value_);
      fits = builder_.put(column, CellKind::text, value_);
    } else if (type == "b") {
      if (value_ != "0" && value_ != "1")
        return fail(row, "cell " + where(column) + " holds no boolean: \"" + shown(value_) + "\"");
      fits = builder_.put(column, CellKind::boolean, value_ == "1" ? "TRUE" : "FALSE");
    } else if (type == "e") {
      fits = builder_.put(column, CellKind::error, value_);
    } else if (type == "d") {
      fits = builder_.put(column, CellKind::date, value_);
    } else {
      return fail(row, "cell " + where(column) + " is of an unknown type \"" + shown(type) + "\"");
    }
    if (!fits)
      return fail(row, "cell " + where(column) + " holds more than " + std::to_string(max_cell_bytes) + " bytes");
    return true;
  }

  std::unique_ptr<ZipArchive> archive_;
  XlsxWorkbookPart parts_;
  SharedStrings strings_;
  DateStyles styles_;
  bool strings_read_ = false;
  std::unique_ptr<XmlStream> stream_;
  bool in_data_ = false, done_ = false;
  std::size_t last_row_ = 0, next_column_ = 0;
  RowBuilder builder_;
  std::string type_, value_;
};

}  // namespace

std::unique_ptr<Workbook> open_xlsx(std::unique_ptr<ZipArchive> archive, WorkbookError& error) {
  auto workbook = std::make_unique<XlsxWorkbook>(std::move(archive));
  if (!workbook->open(error)) return nullptr;
  return workbook;
}

}  // namespace voran::series

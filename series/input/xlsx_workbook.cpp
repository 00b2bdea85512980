#include "series/input/xlsx_workbook.h"

#include <charconv>
#include <utility>

#include "series/input/cell_text.h"
#include "series/input/xlsx_parts.h"
#include "series/input/xml_events.h"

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

// The rows of one sheet's XML, from the parser's events: each finished row
// that holds a value waits in a queue until it is handed over.
class XlsxWorkbook final : public Workbook, public XmlEvents::Handler {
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
    events_ = std::make_unique<XmlEvents>(std::move(entry), *this);
    in_data_ = in_row_ = in_cell_ = collecting_ = false;
    phonetic_ = 0;
    last_row_ = 0;
    ready_ = handed_ = 0;
    parsed_ = false;
    fault_ = {};
    return true;
  }

  bool next_row(SheetRow& row) override {
    if (!events_ || error_) return false;
    // The rows the parser finished come first; then what stopped it.
    while (handed_ == ready_) {
      // All handed over: the row being built, if any, moves to the front.
      if (ready_ > 0) {
        if (ready_ < queue_.size()) std::swap(queue_[0], queue_[ready_]);
        handed_ = ready_ = 0;
      }
      if (parsed_) {
        if (fault_) return fail(fault_.row, fault_.reason);
        if (!events_->error().empty()) return fail(0, events_->error());
        return false;
      }
      parsed_ = !events_->feed();
    }
    queue_[handed_++].hand_over(row);
    return true;
  }

 private:
  void start(std::string_view element, const XmlAttributes& attributes) override {
    if (!in_data_) {
      in_data_ = element == "sheetData";
    } else if (in_cell_) {
      if (element == "v" || (element == "t" && in_inline_ && phonetic_ == 0)) {
        if (element == "v") value_.clear();
        collecting_ = true;
        has_value_ = true;
      } else if (element == "is") {
        value_.clear();
        in_inline_ = true;
        has_value_ = true;
      } else if (element == "rPh" || element == "phoneticPr") {
        ++phonetic_;
      }
    } else if (in_row_) {
      if (element == "c") start_cell(attributes);
    } else if (element == "row") {
      start_row(attributes);
    }
  }

  void end(std::string_view element) override {
    if (!in_data_) return;
    if (in_cell_) {
      if (element == "v" || element == "t") {
        collecting_ = false;
      } else if (element == "rPh" || element == "phoneticPr") {
        --phonetic_;
      } else if (element == "is") {
        in_inline_ = false;
      } else if (element == "c") {
        in_cell_ = collecting_ = in_inline_ = false;
        if (has_value_) put();
      }
    } else if (in_row_ && element == "row") {
      in_row_ = false;
      if (row().has_value()) ++ready_;
    } else if (element == "sheetData") {
      // The rest of the part holds no cells.
      events_->stop();
    }
  }

  void text(std::string_view text) override {
    if (!collecting_) return;
    if (value_.size() + text.size() > max_cell_bytes)
      return stop(row().number(), "cell " + where(column_) + " holds more than " + std::to_string(max_cell_bytes) +
                                      " bytes");
    value_.append(text);
  }

  RowBuilder& row() { return queue_[ready_]; }

  void stop(std::size_t row, std::string reason) {
    if (!fault_) fault_ = {sheet_, row, std::move(reason)};
    in_data_ = false;
    events_->stop();
  }

  void start_row(const XmlAttributes& attributes) {
    std::size_t number = last_row_ + 1;
    const std::string_view r = attributes.get("r");
    if (!r.empty()) {
      const std::optional<std::size_t> n = row_number(r);
      if (!n || *n == 0) return stop(last_row_ + 1, "a row numbered \"" + shown(r) + "\"");
      if (*n <= last_row_)
        return stop(*n, "row " + std::to_string(*n) + " comes after row " + std::to_string(last_row_));
      number = *n;
    }
    if (number > max_sheet_rows)
      return stop(number, "beyond the last row a sheet may have (" + std::to_string(max_sheet_rows) + ")");
    last_row_ = number;
    if (ready_ == queue_.size()) queue_.emplace_back();
    row().start(number);
    next_column_ = 0;
    in_row_ = true;
  }

  void start_cell(const XmlAttributes& attributes) {
    type_.clear();
    style_ = 0;
    std::optional<std::size_t> column = next_column_;
    for (int i = 0; i < attributes.size(); ++i) {
      if (attributes.has_namespace(i)) continue;
      const std::string_view name = attributes.local_name(i);
      if (name == "r") column = reference_column(attributes.value(i));
      else if (name == "s") style_ = row_number(attributes.value(i)).value_or(0);
      else if (name == "t") type_ = attributes.value(i);
    }
    const std::size_t number = row().number();
    if (!column) return stop(number, "a cell beyond the last column a sheet may have (XFD)");
    if (*column < next_column_)
      return stop(number, "cell " + where(*column) + " comes after cell " + where(next_column_ - 1));
    column_ = *column;
    next_column_ = column_ + 1;
    in_cell_ = true;
    has_value_ = in_inline_ = collecting_ = false;
    phonetic_ = 0;
  }

  std::string where(std::size_t column) { return column_letters(column) + std::to_string(row().number()); }

  // The cell's value as its type says.
  void put() {
    RowBuilder& builder = row();
    const std::size_t number = builder.number();
    const std::string_view type = type_;
    bool fits = true;
    if (type.empty() || type == "n") {
      const std::optional<double> value = stored_number(value_);
      if (!value) return stop(number, "cell " + where(column_) + " holds no number: \"" + shown(value_) + "\"");
      const std::size_t mark = builder.mark();
      if (styles_.is_date(style_) && append_serial_date(builder.texts(), *value, parts_.calendar_1904)) {
        fits = builder.put_since(column_, CellKind::date, mark);
      } else {
        append_number(builder.texts(), *value);
        fits = builder.put_since(column_, CellKind::number, mark);
      }
    } else if (type == "s") {
      const std::optional<std::size_t> index = row_number(value_);
      const std::optional<std::string_view> text = index ? strings_.at(*index) : std::nullopt;
      if (!text)
        return stop(number, "cell " + where(column_) + " names shared string " + shown(value_) + " of " +
                                std::to_string(strings_.size()));
      fits = builder.put(column_, CellKind::text, *text);
    } else if (type == "str" || type == "inlineStr") {
      decode_escapes(value_);
      fits = builder.put(column_, CellKind::text, value_);
    } else if (type == "b") {
      if (value_ != "0" && value_ != "1")
        return stop(number, "cell " + where(column_) + " holds no boolean: \"" + shown(value_) + "\"");
      fits = builder.put(column_, CellKind::boolean, value_ == "1" ? "TRUE" : "FALSE");
    } else if (type == "e") {
      fits = builder.put(column_, CellKind::error, value_);
    } else if (type == "d") {
      fits = builder.put(column_, CellKind::date, value_);
    } else {
      return stop(number, "cell " + where(column_) + " is of an unknown type \"" + shown(type) + "\"");
    }
    if (!fits) stop(number, "cell " + where(column_) + " holds more than " + std::to_string(max_cell_bytes) + " bytes");
  }

  std::unique_ptr<ZipArchive> archive_;
  XlsxWorkbookPart parts_;
  SharedStrings strings_;
  DateStyles styles_;
  bool strings_read_ = false;
  std::unique_ptr<XmlEvents> events_;
  // Where the parser stands.
  bool in_data_ = false, in_row_ = false, in_cell_ = false, in_inline_ = false, collecting_ = false;
  bool has_value_ = false;
  int phonetic_ = 0;
  std::size_t last_row_ = 0, next_column_ = 0, column_ = 0, style_ = 0;
  std::string type_, value_;
  // Finished rows: queue_[handed_, ready_) wait; queue_[ready_] is being built.
  std::vector<RowBuilder> queue_;
  std::size_t ready_ = 0, handed_ = 0;
  bool parsed_ = false;  // the parser has stopped: at the end, or on a fault
  WorkbookError fault_;  // what stopped the parser, handed over after the rows before it
};

}  // namespace

std::unique_ptr<Workbook> open_xlsx(std::unique_ptr<ZipArchive> archive, WorkbookError& error) {
  auto workbook = std::make_unique<XlsxWorkbook>(std::move(archive));
  if (!workbook->open(error)) return nullptr;
  return workbook;
}

}  // namespace voran::series

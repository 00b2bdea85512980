#include "series/input/ods_workbook.h"

#include <algorithm>
#include <charconv>

#include "series/input/cell_text.h"
#include "series/input/xml_stream.h"

namespace voran::series {

namespace {

constexpr std::string_view table_ns = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view office_ns = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view text_ns = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view calcext_ns = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
const std::string content_part = "content.xml";

// A repeat count: 1 when absent, at most `most` (more makes no difference
// to the caller), none when it is no positive number.
std::optional<std::size_t> repeat_count(std::string_view text, std::size_t most) {
  if (text.empty()) return 1;
  std::size_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  if (result.ec == std::errc::result_out_of_range) return most;
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || n == 0) return std::nullopt;
  return std::min(n, most);
}

// What a cell's attributes say of its value (kept from cell to cell so
// that their room is reused).
struct CellAttributes {
  std::string repeated, value_type, value, date_value, time_value, boolean_value, calc_type, string_value;
  bool has_string_value = false;
  void clear() {
    for (std::string* s : {&repeated, &value_type, &value, &date_value, &time_value, &boolean_value, &calc_type,
                           &string_value})
      s->clear();
    has_string_value = false;
  }
};

class OdsWorkbook final : public Workbook {
 public:
  explicit OdsWorkbook(std::unique_ptr<ZipArchive> archive) : archive_(std::move(archive)) {}

  bool open(WorkbookError& error) {
    if (!archive_->contains(content_part)) {
      error = {{}, 0, content_part + " is missing from the archive"};
      return false;
    }
    return true;
  }

  bool sheet_names(std::vector<std::string>& names) override {
    if (!all_names_known_) {
      // A stream of its own: a sheet being read reads on.
      std::unique_ptr<XmlStream> stream = open_content();
      if (!stream) return false;
      std::vector<std::string> found;
      while (next_table(*stream, found))
        if (!stream->skip()) break;
      if (!stream->error().empty()) return fail(0, stream->error());
      names_ = std::move(found);
      all_names_known_ = true;
    }
    names = names_;
    return true;
  }

  bool open_sheet(std::string_view choice) override {
    sheet_.clear();
    std::vector<std::string> seen;
    if (!(stream_ = open_content())) return false;
    while (next_table(*stream_, seen)) {
      if (choice.empty() || seen.back() == choice) return begin_table(seen.back());
      if (!stream_->skip()) break;
    }
    if (!stream_->error().empty()) return fail(0, stream_->error());
    names_ = seen;
    all_names_known_ = true;
    // No sheet of that name: of that number, then, from the start again.
    std::string reason;
    const std::optional<std::size_t> index = choose_sheet(names_, choice, reason);
    if (!index) return fail(0, reason);
    seen.clear();
    if (!(stream_ = open_content())) return false;
    while (next_table(*stream_, seen)) {
      if (seen.size() == *index + 1) return begin_table(seen.back());
      if (!stream_->skip()) break;
    }
    return fail(0, stream_->error().empty() ? content_part + " changed while it was read" : stream_->error());
  }

  bool next_row(SheetRow& row) override {
    if (!stream_ || done_ || error_) return false;
    if (repeats_left_ > 0) return hand_over_repeat(row);
    while (stream_->next()) {
      if (stream_->at_end_element() && stream_->depth() == table_depth_) {
        done_ = true;
        return false;
      }
      if (!stream_->at_element()) continue;
      if (stream_->namespace_uri() == table_ns) {
        const std::string_view element = stream_->local_name();
        if (element == "table-row") {
          if (!read_row()) return false;
          if (repeats_left_ > 0) return hand_over_repeat(row);
          continue;
        }
        // Groups of rows hold rows: read on into them.
        if (element == "table-header-rows" || element == "table-row-group" || element == "table-rows") continue;
      }
      if (!stream_->skip()) break;
    }
    done_ = true;
    return stream_fault();
  }

 private:
  // A fault of the XML or the archive: named by the XML's line, not by a
  // row (the XML is read ahead of the rows handed over).
  bool stream_fault() {
    return fail(0, stream_->error().empty() ? "bad XML in " + content_part + ": it ends early" : stream_->error());
  }

  std::unique_ptr<XmlStream> open_content() {
    std::string reason;
    std::unique_ptr<ZipEntry> entry = archive_->open_entry(content_part, reason);
    if (!entry) {
      fail(0, reason);
      return nullptr;
    }
    return std::make_unique<XmlStream>(std::move(entry));
  }

  // On to the next sheet's start, its name added to names; false at the
  // end or on a fault (the stream's error).
  static bool next_table(XmlStream& stream, std::vector<std::string>& names) {
    while (stream.next()) {
      if (stream.at_element() && stream.is(table_ns, "table")) {
        names.emplace_back(stream.attribute(table_ns, "name"));
        return true;
      }
    }
    return false;
  }

  bool begin_table(const std::string& name) {
    sheet_ = name;
    table_depth_ = stream_->depth();
    next_number_ = 1;
    repeats_left_ = 0;
    cells_ = 0;
    done_ = stream_->empty_element();
    return true;
  }

  bool hand_over_repeat(SheetRow& row) {
    builder_.renumber(repeat_number_++);
    builder_.hand_over(row);
    --repeats_left_;
    return true;
  }

  bool read_row() {
    const std::optional<std::size_t> repeats =
        repeat_count(stream_->attribute(table_ns, "number-rows-repeated"), max_sheet_rows + 1);
    const std::size_t number = next_number_;
    if (!repeats) {
      const std::string count = shown(stream_->attribute(table_ns, "number-rows-repeated"));
      return fail(number, "a row repeated \"" + count + "\" times");
    }
    builder_.start(number);
    column_ = 0;
    if (!stream_->empty_element()) {
      const int depth = stream_->depth();
      bool ended = false;
      while (!ended && stream_->next()) {
        if (stream_->at_end_element() && stream_->depth() == depth) ended = true;
        else if (!stream_->at_element()) continue;
        else if (stream_->namespace_uri() == table_ns &&
                 (stream_->local_name() == "table-cell" || stream_->local_name() == "covered-table-cell")) {
          if (!read_cell()) return false;
        } else if (!stream_->skip()) {
          break;
        }
      }
      if (!ended) return stream_fault();
    }
    next_number_ = std::min(number + *repeats, max_sheet_rows + 2);
    if (!builder_.has_value()) return true;
    const std::size_t last = number + *repeats - 1;
    if (last > max_sheet_rows)
      return fail(std::min(last, max_sheet_rows + 1),
                  "beyond the last row a sheet may have (" + std::to_string(max_sheet_rows) + ")");
    cells_ += builder_.end_column() * *repeats;
    if (cells_ > max_repeated_cells)
      return fail(number, "the sheet's repeated rows and cells make more than " +
                              std::to_string(max_repeated_cells) + " cells");
    repeat_number_ = number;
    repeats_left_ = *repeats;
    return true;
  }

  bool read_cell() {
    CellAttributes& a = attributes_;
    a.clear();
    for (bool on = stream_->first_attribute(); on; on = stream_->next_attribute()) {
      const std::string_view ns = stream_->namespace_uri(), name = stream_->local_name();
      std::string* into = nullptr;
      if (ns == table_ns && name == "number-columns-repeated") into = &a.repeated;
      else if (ns == office_ns && name == "value-type") into = &a.value_type;
      else if (ns == office_ns && name == "value") into = &a.value;
      else if (ns == office_ns && name == "date-value") into = &a.date_value;
      else if (ns == office_ns && name == "time-value") into = &a.time_value;
      else if (ns == office_ns && name == "boolean-value") into = &a.boolean_value;
      else if (ns == office_ns && name == "string-value") into = &a.string_value, a.has_string_value = true;
      else if (ns == calcext_ns && name == "value-type") into = &a.calc_type;
      if (into != nullptr) into->assign(stream_->value());
    }
    stream_->back_to_element();
    return put_cell(a);
  }

  bool put_cell(const CellAttributes& a) {
    const std::size_t row = builder_.number();
    const std::optional<std::size_t> repeats = repeat_count(a.repeated, max_sheet_columns + 1);
    if (!repeats) return fail(row, "a cell repeated \"" + shown(a.repeated) + "\" times");
    const std::size_t mark = builder_.mark();
    std::string& texts = builder_.texts();
    CellKind kind = CellKind::text;
    bool needs_paragraphs = false;
    if (a.calc_type == "error") {
      kind = CellKind::error, needs_paragraphs = true;
    } else if (a.value_type == "float" || a.value_type == "percentage" || a.value_type == "currency") {
      const std::optional<double> number = stored_number(a.value);
      if (!number)
        return fail(row, "cell " + column_letters(column_) + std::to_string(row) + " holds no number: \"" +
                             shown(a.value) + "\"");
      append_number(texts, *number);
      kind = CellKind::number;
    } else if (a.value_type == "date") {
      texts.append(a.date_value);
      kind = CellKind::date;
    } else if (a.value_type == "time") {
      if (!append_duration_time(texts, a.time_value)) texts.append(a.time_value);
      kind = CellKind::date;
    } else if (a.value_type == "boolean") {
      texts.append(a.boolean_value == "true" || a.boolean_value == "1" ? "TRUE" : "FALSE");
      kind = CellKind::boolean;
    } else if (a.has_string_value) {
      texts.append(a.string_value);
    } else {
      // A string, or a cell without a value type: its paragraphs.
      needs_paragraphs = !stream_->empty_element();
    }
    if (needs_paragraphs ? !read_paragraphs(texts, mark) : !stream_->skip()) {
      texts.resize(mark);
      if (!stream_->error().empty()) return stream_fault();
      return fail(row, "cell " + column_letters(column_) + std::to_string(row) + " holds more than " +
                           std::to_string(max_cell_bytes) + " bytes");
    }
    if (texts.size() == mark) {
      column_ = std::min(column_ + *repeats, max_sheet_columns + 1);
      return true;
    }
    if (*repeats == 1 && column_ < max_sheet_columns) {
      if (!builder_.put_since(column_, kind, mark))
        return fail(row, "cell " + column_letters(column_) + std::to_string(row) + " holds more than " +
                             std::to_string(max_cell_bytes) + " bytes");
      ++column_;
      return true;
    }
    // The cell's text, once for each column it is repeated in.
    const std::string text = texts.substr(mark);
    texts.resize(mark);
    for (std::size_t i = 0; i < *repeats; ++i, ++column_) {
      if (column_ >= max_sheet_columns)
        return fail(row, "a value beyond the last column a sheet may have (XFD)");
      if (!builder_.put(column_, kind, text))
        return fail(row, "cell " + column_letters(column_) + std::to_string(row) + " holds more than " +
                             std::to_string(max_cell_bytes) + " bytes");
    }
    return true;
  }

  // The text of the cell's paragraphs, one line each, appended to texts;
  // stood on the cell's start, it ends past the cell's end.
  bool read_paragraphs(std::string& texts, std::size_t mark) {
    if (stream_->empty_element()) return true;
    const int cell_depth = stream_->depth();
    bool first = true;
    while (stream_->next()) {
      if (stream_->at_end_element() && stream_->depth() == cell_depth) return true;
      if (!stream_->at_element()) continue;
      if (stream_->namespace_uri() == text_ns && (stream_->local_name() == "p" || stream_->local_name() == "h")) {
        if (!first) texts += '\n';
        first = false;
        if (!read_paragraph(texts, mark)) return false;
      } else if (!stream_->skip()) {
        return false;  // a comment, a drawing
      }
    }
    return false;
  }

  bool read_paragraph(std::string& texts, std::size_t mark) {
    if (stream_->empty_element()) return true;
    const int depth = stream_->depth();
    while (stream_->next()) {
      if (stream_->at_end_element() && stream_->depth() == depth) return true;
      if (stream_->at_text()) {
        texts.append(stream_->value());
      } else if (stream_->at_element()) {
        const std::string_view ns = stream_->namespace_uri(), name = stream_->local_name();
        const bool text_element = ns == text_ns;
        if (text_element && name == "s") {
          // c spaces, never more than the cell may hold.
          const std::size_t room = max_cell_bytes + 1 - (texts.size() - mark);
          texts.append(std::min(repeat_count(stream_->attribute(text_ns, "c"), room).value_or(1), room), ' ');
          if (!stream_->skip()) return false;
        } else if (text_element && (name == "tab" || name == "line-break")) {
          texts += name == "tab" ? '\t' : '\n';
          if (!stream_->skip()) return false;
        } else if ((text_element && (name == "note" || name == "ruby-text")) || ns == office_ns ||
                   ns.find(":drawing:") != std::string_view::npos) {
          if (!stream_->skip()) return false;  // a footnote, a comment, a drawing
        }
        // Spans, links and the like hold text: read on into them.
      }
      if (texts.size() - mark > max_cell_bytes) return false;
    }
    return false;
  }

  std::unique_ptr<ZipArchive> archive_;
  std::unique_ptr<XmlStream> stream_;
  std::vector<std::string> names_;
  bool all_names_known_ = false;
  int table_depth_ = 0;
  bool done_ = false;
  std::size_t next_number_ = 1;  // of the next row the file holds
  std::size_t repeat_number_ = 0, repeats_left_ = 0;
  std::size_t column_ = 0;
  std::size_t cells_ = 0;  // handed over, repeats counted
  RowBuilder builder_;
  CellAttributes attributes_;
};

}  // namespace

std::unique_ptr<Workbook> open_ods(std::unique_ptr<ZipArchive> archive, WorkbookError& error) {
  auto workbook = std::make_unique<OdsWorkbook>(std::move(archive));
  if (!workbook->open(error)) return nullptr;
  return workbook;
}

}  // namespace voran::series

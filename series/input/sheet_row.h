// sheet_row: a workbook's row as the table reader takes it: its sheet row
// number and its cells, each a kind and a text the CSV path can take (a
// number as the shortest text that reads back to its value, a date as ISO
// 8601), and the builder the readers put a row together with. Cells stand
// where they stand in the sheet: a column skipped in the file is an empty
// cell; a row ends at its last cell that holds a value.
//
// Needs: text_encoding (for the texts messages quote).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace voran::series {

enum class CellKind : std::uint8_t {
  empty,    // no value (an empty text too)
  text,     // a string: shared, inline, typed, or a formula's text
  number,   // a number, as the shortest text that reads back to its double
  boolean,  // TRUE or FALSE
  date,     // a date, a time or both, as ISO 8601 (2025-03-12, 10:30:00, 2025-03-12T10:30:00)
  error,    // a formula's error as the sheet shows it (#DIV/0!)
};

// "empty", "text", "number", "boolean", "date" or "error".
const char* kind_name(CellKind kind);

struct SheetCell {
  CellKind kind = CellKind::empty;
  std::string_view text;
};

// Texts are valid until the reader hands over the next row.
struct SheetRow {
  std::size_t number = 0;  // 1-based, as the sheet numbers it
  std::vector<SheetCell> cells;
};

// The size of a sheet in both workbook programs; a value beyond it is a
// fault of the file.
inline constexpr std::size_t max_sheet_rows = 1048576;
inline constexpr std::size_t max_sheet_columns = 16384;
// The longest text one cell may hold (the programs allow 32,767 characters).
inline constexpr std::size_t max_cell_bytes = 1 << 20;

// A column's letters as the sheet names it (0 -> A, 26 -> AA).
std::string column_letters(std::size_t column);

// A text of the file as a message quotes it: valid UTF-8, at most 40 bytes
// and "..." when cut.
std::string shown(std::string_view text);

// Puts one row together from the cells a file holds, in column order.
class RowBuilder {
 public:
  void start(std::size_t number);
  // The same cells again under another number (a repeated row).
  void renumber(std::size_t number) { number_ = number; }
  std::size_t number() const { return number_; }
  // A cell at a 0-based column after the last one put, its text copied.
  // An empty cell is left out (a gap). False when the text is longer than
  // max_cell_bytes.
  bool put(std::size_t column, CellKind kind, std::string_view text);
  // For a text written straight into texts(): the cell's text is what was
  // appended since mark.
  std::size_t mark() const { return texts_.size(); }
  std::string& texts() { return texts_; }
  bool put_since(std::size_t column, CellKind kind, std::size_t mark);
  bool has_value() const { return !placed_.empty(); }
  // The column after the last cell put (0 when none).
  std::size_t end_column() const { return placed_.empty() ? 0 : placed_.back().column + 1; }
  // The row as handed over: gaps as empty cells, up to the last value.
  void hand_over(SheetRow& row) const;

 private:
  struct Placed {
    std::size_t column;
    CellKind kind;
    std::size_t offset, size;
  };
  std::size_t number_ = 0;
  std::vector<Placed> placed_;
  std::string texts_;
};

}  // namespace voran::series

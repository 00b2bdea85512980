#include "series/input/sheet_row.h"

#include "series/input/text_encoding.h"

namespace voran::series {

const char* kind_name(CellKind kind) {
  switch (kind) {
    case CellKind::empty: return "empty";
    case CellKind::text: return "text";
    case CellKind::number: return "number";
    case CellKind::boolean: return "boolean";
    case CellKind::date: return "date";
    case CellKind::error: return "error";
  }
  return "?";
}

std::string column_letters(std::size_t column) {
  std::string letters;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
  return letters;
}

std::string shown(std::string_view text) {
  constexpr std::size_t most = 40;
  if (text.size() <= most) return valid_utf8(text);
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return valid_utf8(text.substr(0, cut)) + "...";
}

void RowBuilder::start(std::size_t number) {
  number_ = number;
  placed_.clear();
  texts_.clear();
}

bool RowBuilder::put(std::size_t column, CellKind kind, std::string_view text) {
  const std::size_t at = texts_.size();
  if (kind != CellKind::empty && !text.empty()) texts_.append(text);
  return put_since(column, kind, at);
}

bool RowBuilder::put_since(std::size_t column, CellKind kind, std::size_t mark) {
  const std::size_t size = texts_.size() - mark;
  if (size > max_cell_bytes) {
    texts_.resize(mark);
    return false;
  }
  if (kind == CellKind::empty || size == 0) {
    texts_.resize(mark);
    return true;
  }
  placed_.push_back({column, kind, mark, size});
  return true;
}

void RowBuilder::hand_over(SheetRow& row) const {
  row.number = number_;
  row.cells.assign(end_column(), SheetCell{});
  for (const Placed& p : placed_) row.cells[p.column] = {p.kind, std::string_view(texts_).substr(p.offset, p.size)};
}

}  // namespace voran::series

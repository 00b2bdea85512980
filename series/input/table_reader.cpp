#include "series/input/table_reader.h"

#include <memory>

namespace voran::series {

TableReader::TableReader(std::FILE* stream, Encoding encoding, std::optional<char> separator)
    : blocks_(stream, RowBlocks::default_block_size, encoding), separator_(separator) {}

bool TableReader::read_block(TableBlock& block) {
  block.holds_header = false;
  if (blocks_.next(block)) return true;
  if (!blocks_.error().empty()) problem_ = {blocks_.error_line(), blocks_.error()};
  return false;
}

bool TableReader::read_header() {
  bool found = false;
  const RecordHandler take = [&](const CsvRecord& record) {
    found = true;
    header_line_ = record.line;
    header_flaw_ = record.flaw;
    for (std::string_view field : record.fields) header_.emplace_back(field);
    return false;
  };
  // Pieces after a quote go to one parser, as they will for the rows.
  std::unique_ptr<CsvParser> pieces;
  while (!found) {
    TableBlock block;
    if (!read_block(block)) break;
    // Empty lines before the header say nothing of the separator.
    if (!separator_ && block.bytes.find_first_not_of("\r\n") != std::string::npos)
      separator_ = separator_of(block.bytes);
    CsvError error;
    if (block.on_its_own) {
      error = parse_csv_block(block.bytes, block.first_line, take, separator());
      block.holds_header = found;
    } else {
      if (!pieces) {
        pieces = std::make_unique<CsvParser>(take, block.first_line, separator());
        block.holds_header = true;
      }
      error = pieces->feed(block.bytes);
    }
    held_.push_back(std::move(block));
    if (error) {
      problem_ = error;
      return false;
    }
  }
  if (!found && pieces && !problem_) problem_ = pieces->finish();
  return found;
}

bool TableReader::next(TableBlock& block) {
  if (held_.empty()) return read_block(block);
  block = std::move(held_.front());
  held_.pop_front();
  return true;
}

}  // namespace voran::series

// table_schema: a table's header read once, into where each column the run
// reads is: the seven readings, the outcome columns, pre_axis2 and
// post_axis2 (the named columns, found by their names or the table's own
// names for them) and the grouping columns. A row's cells are reached by
// ColumnId through the schema (RowCells): only the schema knows a column's
// place in the header, and only the fields some column reads are kept, each
// once however many columns read it.
//
// Needs: column_names (the names and the table's own names for them),
// text_encoding (names shown as valid UTF-8), the calculator's list of
// reading columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "series/input/column_names.h"

namespace voran::series {

// The columns a row is read by: the readings in reading_columns order, the
// outcome columns in outcome_columns order, the second meridians, then the
// grouping columns in the order asked. Numbered as a RowProblem's columns.
enum class ColumnId : std::uint16_t {
  pre_k1, pre_axis1, pre_k2, post_k1, post_axis1, post_k2, wound,
  eye, target_cyl, target_axis, pre_mr_sphere, pre_mr_cylinder, pre_mr_axis,
  post_mr_sphere, post_mr_cylinder, post_mr_axis, vertex,
  pre_axis2, post_axis2,
  first_group,
};

inline constexpr std::size_t reading_column_count = 7;
constexpr ColumnId reading_column(std::size_t i) { return static_cast<ColumnId>(i); }
constexpr ColumnId outcome_column(std::size_t i) { return static_cast<ColumnId>(reading_column_count + i); }
constexpr ColumnId second_axis_column(std::size_t k) { return static_cast<ColumnId>(static_cast<std::size_t>(ColumnId::pre_axis2) + k); }
constexpr ColumnId group_column(std::size_t g) { return static_cast<ColumnId>(static_cast<std::size_t>(ColumnId::first_group) + g); }
static_assert(outcome_column(outcome_columns.size()) == ColumnId::pre_axis2);

// The name a named column goes by (pre_k1, eye, post_axis2, ...).
std::string_view column_name(ColumnId column);

// Where a kept field lies in a batch's text.
struct CellSpan {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

class TableSchema {
  friend class RowCells;

 public:
  // A field no column reads.
  static constexpr std::uint32_t no_slot = 0xFFFFFFFFu;

  // The schema of a table whose header holds these texts, or nothing with
  // the problem (one line): a named column missing or named twice, two
  // named columns read from one header column, a grouping column missing,
  // no eye column for mirroring.
  static std::optional<TableSchema> read(const std::vector<std::string>& header, const ColumnNames& names,
                                         const std::vector<std::string>& group_by, bool mirror_left,
                                         std::string& problem);

  // How many fields a row has: as many as the header.
  std::size_t fields() const { return slot_at_.size(); }
  // How many fields of a row are kept.
  std::size_t slots() const { return slots_; }
  // The slot of the row's field at a position, or no_slot.
  std::uint32_t slot_at(std::size_t position) const {
    return position < slot_at_.size() ? slot_at_[position] : no_slot;
  }
  // The slot of a column's cell, or no_slot when the table lacks it.
  std::uint32_t slot_of(ColumnId column) const {
    const auto i = static_cast<std::size_t>(column);
    return i < slot_of_.size() ? slot_of_[i] : no_slot;
  }
  bool has(ColumnId column) const { return slot_of(column) != no_slot; }
  std::size_t groups() const { return slot_of_.size() - static_cast<std::size_t>(ColumnId::first_group); }
  // An outcome column other than the eye (which alone asks for no analysis).
  bool has_outcome_columns() const;
  // pre_axis2 or post_axis2.
  bool has_second_axes() const { return has(ColumnId::pre_axis2) || has(ColumnId::post_axis2); }

 private:
  std::vector<std::uint32_t> slot_at_;  // by header position
  std::vector<std::uint32_t> slot_of_;  // by ColumnId
  std::uint32_t slots_ = 0;
};

// One row's cells, reached by column: a view of its kept fields.
class RowCells {
 public:
  RowCells(const TableSchema& schema, std::string_view text, const CellSpan* cells)
      : slots_(schema.slot_of_.data()), text_(text), cells_(cells) {}
  // The cell's text; empty for a column the table lacks.
  std::string_view operator[](ColumnId column) const {
    const std::uint32_t slot = slots_[static_cast<std::size_t>(column)];
    if (slot == TableSchema::no_slot) return {};
    return {text_.data() + cells_[slot].offset, cells_[slot].length};
  }

 private:
  const std::uint32_t* slots_;  // the schema's, by ColumnId
  std::string_view text_;
  const CellSpan* cells_;
};

}  // namespace voran::series

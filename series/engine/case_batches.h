// case_batches: the rows of a series taken in batches on worker threads, so
// that reading the file and summing the cases go on meanwhile. A batch holds
// either the rows of records parsed on the reading thread or a block of the
// file that parses on its own (the worker parses it); a worker takes each
// row as the dialogue would (take_case, with a reading cache of its own) and
// leaves the case (with the magnitudes of its vectors) or the row's problem
// beside it. Batches come back in the order they went in, so whoever sums
// them sees the cases in row order: the figures do not depend on the number
// of workers.
//
// A batch is the parser's record sink, whichever thread parses: each field a
// column reads is copied once, from the parser into the batch, to the slot
// its table's schema gives it, and read back by ColumnId. Cells are kept end
// to end with 32-bit offsets: a batch whose cells would pass max_cell_text
// is refused with an error, never wrapped.
//
// Needs: csv_source, row_blocks, table_schema, series_case, outcome_row.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "series/core/outcome_row.h"
#include "series/core/series_case.h"
#include "series/input/csv_source.h"
#include "series/input/row_blocks.h"
#include "series/input/table_schema.h"

namespace voran::series {

// How the rows of one table are read.
struct TableFormat {
  TableSchema schema;
  char separator = ',';
  bool decimal_comma = false;                // a reading's comma is its decimal point
  const OutcomeSettings* outcome = nullptr;  // no outcome analysis when null
};

// The most cell text a batch holds: its offsets are 32-bit.
inline constexpr std::size_t max_cell_text = 0xFFFFFFFFu;

// Why a row cannot be taken at all: its number of fields is wrong.
inline constexpr const char* wrong_fields_flaw = "wrong number of fields";

class RowBatch final : public RecordSink {
 public:
  // max_text is the most cell text the batch takes (smaller only in tests).
  explicit RowBatch(std::size_t max_text = max_cell_text) : max_text_(max_text) {}
  // The rows that go in are of a table of this format, which must stay as
  // it is until the batch is taken.
  void set_format(const TableFormat* format);
  // A block of the file that parses on its own; with holds_header, its
  // first record is the table's header, not a row.
  void set_block(RowBlock&& block, bool holds_header);
  // A record parsed elsewhere, field by field: a data row (its kept cells)
  // or, when its quoting or number of fields is wrong, its flaw (kept for
  // its place in the order). end is false once the batch is refused
  // (error()).
  void field(std::size_t index, std::string_view text) override;
  bool end(const RecordEnd& record) override;
  std::size_t size() const { return rows_.size(); }
  void clear();

  // Parses the block, if any, then takes every row (on whichever thread
  // calls it).
  void take_all(ReadingCache& cache);
  // Empty, or why the block could not be parsed or its rows kept.
  const CsvError& error() const { return error_; }

  struct Row {
    std::size_t line = 0;
    const char* flaw = nullptr;  // why it cannot be taken at all, or null
    bool taken = false;          // the case is in cases()[index]
    std::uint32_t first_cell = 0;
    std::uint32_t index = 0;  // into cases() when taken, into problems() otherwise
    QuoteSpan quote;          // a cell of it that runs over lines
  };
  const std::vector<Row>& rows() const { return rows_; }
  const SeriesCase& case_of(const Row& row) const { return cases_[row.index]; }
  const CaseMagnitudes& magnitudes_of(const Row& row) const { return magnitudes_[row.index]; }
  const RowProblem& problem_of(const Row& row) const { return problems_[row.index]; }
  RowCells cells_of(const Row& row) const {
    return {format_->schema, {text_.data(), text_used_}, cells_.data() + row.first_cell};
  }
  std::string_view group_cell(const Row& row, std::size_t group) const { return cells_of(row)[group_column(group)]; }

 private:
  [[gnu::noinline]] void begin_row();
  [[gnu::noinline]] void grow_text(std::size_t more);
  // take_case with the row's outcome cells: the eye decides the mirroring.
  bool take_outcome_case(const RowCells& cells, const std::array<std::string_view, 7>& texts, ReadingCache& cache,
                         SeriesCase& taken, RowProblem& problem, const SecondAxes* second);

  std::size_t max_text_;
  const TableFormat* format_ = nullptr;
  RowBlock block_;
  bool block_waits_ = false;    // block_ is to be parsed
  bool header_waits_ = false;   // the next record is the header
  bool in_row_ = false;         // fields of a record are going in
  bool too_much_ = false;       // a field did not fit
  bool outcome_kept_ = false;   // cases_ may hold outcome figures
  std::size_t row_cells_ = 0;   // where the record's cells begin
  std::size_t row_text_ = 0;    // where its text begins
  CsvError error_;
  std::vector<char> text_;        // the kept cells end to end; kept at its largest size
  std::size_t text_used_ = 0;
  std::vector<CellSpan> cells_;   // the schema's slots of each row; kept at their largest size
  std::size_t cells_used_ = 0;
  std::vector<Row> rows_;
  std::vector<SeriesCase> cases_;  // kept at their largest size: no clearing each batch
  std::vector<CaseMagnitudes> magnitudes_;
  std::vector<RowProblem> problems_;
};

// Worker threads that take batches. With no workers, submit takes the batch
// at once on the calling thread.
class BatchWorkers {
 public:
  explicit BatchWorkers(unsigned workers);
  ~BatchWorkers();
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }
  // Hands the batch over; it must not be touched until wait returns it.
  void submit(RowBatch* batch);
  // Waits until the batch is taken.
  void wait(const RowBatch* batch);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable queued_, finished_;
  std::deque<RowBatch*> queue_;
  std::vector<const RowBatch*> done_;
  bool stopping_ = false;
  ReadingCache own_cache_;  // the calling thread's, when there are no workers
  std::vector<std::thread> threads_;
};

// Workers for this machine: one a core (the reading thread mostly waits for
// them).
unsigned default_workers();

}  // namespace voran::series

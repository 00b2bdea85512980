// case_batches: the rows of a series taken in batches on worker threads, so
// that reading the file and summing the cases go on meanwhile. A batch holds
// either the cell texts of rows already parsed or a block of the file that
// parses on its own (the worker parses it); a worker takes each row as the
// dialogue would (take_case, with a reading cache of its own) and leaves the
// case (with the magnitudes of its vectors) or the row's problem beside it.
// Batches come back in the order they went in, so whoever sums them sees the
// cases in row order: the figures do not depend on the number of workers.
//
// A row is taken from its CSV record the same way whichever thread parsed
// it (add_record). Cells are kept end to end with 32-bit offsets: a batch
// whose cells would pass max_cell_text is refused with an error, never
// wrapped.
//
// Needs: csv_source, row_blocks, series_case, outcome/outcome_row.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "series/input/csv_source.h"
#include "series/core/outcome_row.h"
#include "series/input/row_blocks.h"
#include "series/core/series_case.h"

namespace voran::series {

// An outcome column the table lacks.
inline constexpr std::size_t no_column = static_cast<std::size_t>(-1);

// Where a table's fields are: how many a row has, the seven reading columns
// in reading_columns order, and the grouping columns; with an outcome
// analysis, its settings and the outcome columns in outcome_columns order;
// pre_axis2 and post_axis2 when the table gives either.
struct RowLayout {
  std::size_t fields = 0;
  std::array<std::size_t, 7> readings{};
  std::vector<std::size_t> groups;
  char separator = ',';
  bool decimal_comma = false;  // a reading's comma is its decimal point
  const OutcomeSettings* outcome = nullptr;  // no outcome analysis when null
  std::array<std::size_t, outcome_columns.size()> outcome_fields{};
  // pre_axis2 and post_axis2, when the table gives both or either (no_column
  // for the one it lacks).
  bool second_axes = false;
  std::array<std::size_t, 2> axes2{no_column, no_column};
};

// The most cell text a batch holds: its offsets are 32-bit.
inline constexpr std::size_t max_cell_text = 0xFFFFFFFFu;

// Why a row cannot be taken at all: its number of fields is wrong.
inline constexpr const char* wrong_fields_flaw = "wrong number of fields";

class RowBatch {
 public:
  // max_text is the most cell text the batch takes (smaller only in tests).
  explicit RowBatch(std::size_t max_text = max_cell_text) : max_text_(max_text) {}
  // A block of the file that parses on its own, laid out as layout says
  // (which must stay as it is until the batch is taken).
  void set_block(RowBlock&& block, const RowLayout* layout);
  // A data row from its record: its reading and group cells as layout
  // says, or, when its quoting or number of fields is wrong, its flaw (kept
  // for its place in the order). False once the batch is refused (error()).
  bool add_record(const CsvRecord& record, const RowLayout& layout);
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
    std::uint32_t index = 0;   // into cases() when taken, into problems() otherwise
  };
  const std::vector<Row>& rows() const { return rows_; }
  const SeriesCase& case_of(const Row& row) const { return cases_[row.index]; }
  const CaseMagnitudes& magnitudes_of(const Row& row) const { return magnitudes_[row.index]; }
  const RowProblem& problem_of(const Row& row) const { return problems_[row.index]; }
  std::string_view group_cell(const Row& row, std::size_t group) const {
    return cell(row.first_cell + 7 + outcome_cells() + (second_axes_ ? 2 : 0) + group);
  }

 private:
  std::string_view cell(std::size_t i) const {
    return std::string_view(text_).substr(cells_[i].first, cells_[i].second);
  }
  void add_cell(std::string_view text);
  void set_outcome(const OutcomeSettings* outcome);
  // How many outcome cells follow a row's readings.
  std::size_t outcome_cells() const { return outcome_ ? outcome_columns.size() : 0; }
  // take_case with the row's outcome cells: the eye decides the mirroring,
  // the other cells are read after the seven readings.
  bool take_outcome_case(const Row& row, const std::array<std::string_view, 7>& texts, ReadingCache& cache,
                         SeriesCase& taken, RowProblem& problem, const SecondAxes* second);

  std::size_t max_text_;
  RowBlock block_;
  const RowLayout* layout_ = nullptr;  // set while a block waits to be parsed
  bool decimal_comma_ = false;         // as the layout of the rows says
  const OutcomeSettings* outcome_ = nullptr;  // the rows' outcome analysis, if any
  bool second_axes_ = false;           // two cells of second meridians follow the outcome cells
  CsvError error_;
  std::string text_;                                         // the cells end to end
  std::vector<std::pair<std::uint32_t, std::uint32_t>> cells_;  // offset and length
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

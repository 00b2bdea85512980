// case_batches: the rows of a series taken in batches on worker threads, so
// that reading the file and summing the cases go on meanwhile. A batch holds
// either the cell texts of rows already parsed or a block of the file that
// parses on its own (the worker parses it); a worker takes each row as the
// dialogue would (take_case, with a reading cache of its own) and leaves the
// case (with the magnitudes of its vectors) or the row's problem beside it.
// Batches come back in the order they went in, so whoever sums them sees the
// cases in row order: the figures do not depend on the number of workers.
//
// Needs: csv_source, row_blocks, series_case.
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

#include "series/row_blocks.h"
#include "series/series_case.h"

namespace voran::series {

// Where a table's fields are: how many a row has, the seven reading columns
// in reading_columns order, and the grouping columns.
struct RowLayout {
  std::size_t fields = 0;
  std::array<std::size_t, 7> readings{};
  std::vector<std::size_t> groups;
};

class RowBatch {
 public:
  // A block of the file that parses on its own, laid out as layout says
  // (which must stay as it is until the batch is taken).
  void set_block(RowBlock&& block, const RowLayout* layout);
  // A row with every field: its seven reading cells (in reading_columns
  // order) and its group cells.
  void add_row(std::size_t line, const std::array<std::string_view, 7>& readings,
               const std::vector<std::string_view>& groups);
  // A row whose number of fields is wrong: kept for its place in the order.
  void add_short_row(std::size_t line);
  std::size_t size() const { return rows_.size(); }
  void clear();

  // Parses the block, if any, then takes every row (on whichever thread
  // calls it).
  void take_all(ReadingCache& cache);
  // Empty, or why the block could not be parsed.
  const std::string& error() const { return error_; }

  struct Row {
    std::size_t line = 0;
    bool whole = false;        // false: wrong number of fields
    bool taken = false;        // the case is in cases()[index]
    std::uint32_t first_cell = 0;
    std::uint32_t index = 0;   // into cases() when taken, into problems() otherwise
  };
  const std::vector<Row>& rows() const { return rows_; }
  const SeriesCase& case_of(const Row& row) const { return cases_[row.index]; }
  const CaseMagnitudes& magnitudes_of(const Row& row) const { return magnitudes_[row.index]; }
  const RowProblem& problem_of(const Row& row) const { return problems_[row.index]; }
  std::string_view group_cell(const Row& row, std::size_t group) const { return cell(row.first_cell + 7 + group); }

 private:
  std::string_view cell(std::size_t i) const {
    return std::string_view(text_).substr(cells_[i].first, cells_[i].second);
  }
  std::uint32_t add_cell(std::string_view text);

  RowBlock block_;
  const RowLayout* layout_ = nullptr;  // set while a block waits to be parsed
  std::string error_;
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

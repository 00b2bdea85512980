#include "series/engine/case_batches.h"

#include <algorithm>
#include <cstring>

namespace voran::series {

namespace {

// Copies a cell's bytes. Most cells are a few bytes: those go in a few
// fixed-size moves, not a call.
template <std::size_t half>
void copy_halves(char* to, const char* from, std::size_t n) {
  char head[half], tail[half];
  std::memcpy(head, from, half);
  std::memcpy(tail, from + n - half, half);
  std::memcpy(to, head, half);
  std::memcpy(to + n - half, tail, half);
}

void copy_cell(char* to, const char* from, std::size_t n) {
  if (n >= 8) {
    if (n <= 16) copy_halves<8>(to, from, n);
    else std::memcpy(to, from, n);
  } else if (n >= 4) {
    copy_halves<4>(to, from, n);
  } else if (n != 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace

void RowBatch::set_format(const TableFormat* format) {
  // A case kept from a table with an outcome analysis must not lend its
  // figures to one without.
  if (format->outcome != nullptr) {
    outcome_kept_ = true;
  } else if (outcome_kept_) {
    cases_.clear();
    outcome_kept_ = false;
  }
  format_ = format;
}

void RowBatch::set_block(RowBlock&& block, bool holds_header) {
  block_ = std::move(block);
  // Its cells are some of its bytes.
  if (text_.size() < block_.bytes.size()) text_.resize(block_.bytes.size());
  block_waits_ = true;
  header_waits_ = holds_header;
}

void RowBatch::begin_row() {
  in_row_ = true;
  row_cells_ = cells_used_;
  row_text_ = text_used_;
  // A row with the right number of fields fills every slot: no clearing.
  cells_used_ += format_->schema.slots();
  if (cells_.size() < cells_used_) cells_.resize(std::max(cells_used_, 2 * cells_.size()));
}

void RowBatch::grow_text(std::size_t more) { text_.resize(std::max(text_used_ + more, 2 * text_.size())); }

void RowBatch::field(std::size_t index, std::string_view text) {
  if (header_waits_ || too_much_) return;
  if (!in_row_) begin_row();
  const std::uint32_t slot = format_->schema.slot_at(index);
  if (slot == TableSchema::no_slot) return;
  const std::size_t used = text_used_, size = text.size();
  if (size > max_text_ - used) {
    too_much_ = true;
    return;
  }
  if (text_.size() - used < size) grow_text(size);
  cells_[row_cells_ + slot] = {static_cast<std::uint32_t>(used), static_cast<std::uint32_t>(size)};
  text_used_ = used + size;
  copy_cell(text_.data() + used, text.data(), size);
}

bool RowBatch::end(const RecordEnd& record) {
  if (header_waits_) {
    header_waits_ = false;
    return true;
  }
  if (error_) return false;
  if (!in_row_) begin_row();
  in_row_ = false;
  if (too_much_ || cells_used_ > max_cell_text) {
    error_ = {record.line, "too much text in one block of rows to keep (more than " + std::to_string(max_text_) +
                               " bytes); split the file"};
    return false;
  }
  Row row;
  row.line = record.line;
  row.flaw = record.flaw;
  row.quote = record.quote;
  if (row.flaw == nullptr && record.fields != format_->schema.fields()) row.flaw = wrong_fields_flaw;
  if (row.flaw != nullptr) {
    // Its cells are of no use.
    cells_used_ = row_cells_;
    text_used_ = row_text_;
  }
  row.first_cell = static_cast<std::uint32_t>(row_cells_);
  rows_.push_back(row);
  return true;
}

bool RowBatch::take_outcome_case(const RowCells& cells, const std::array<std::string_view, 7>& texts,
                                 ReadingCache& cache, SeriesCase& taken, RowProblem& problem,
                                 const SecondAxes* second) {
  const OutcomeSettings& settings = *format_->outcome;
  OutcomeTexts outcome;
  for (std::size_t i = 0; i < outcome.size(); ++i) outcome[i] = cells[outcome_column(i)];
  bool mirror = false;
  if (settings.mirror_left) {
    const std::string_view eye = outcome[eye_column];
    const Eye side = eye_of(eye);
    if (side == Eye::unknown) {
      problem.column = static_cast<std::size_t>(ColumnId::eye);
      problem.reason = eye.empty() ? std::string("missing value") : "unknown eye: \"" + std::string(eye) + "\"";
      return false;
    }
    mirror = side == Eye::left;
  }
  const bool decimal_comma = format_->decimal_comma;
  if (!take_case(texts, cache, taken, problem, decimal_comma, mirror, second)) return false;
  // A decimal comma in an outcome cell is a point, as in the readings.
  std::array<std::string, outcome_columns.size()> pointed;
  if (decimal_comma)
    for (std::size_t i = 0; i < outcome.size(); ++i)
      if (outcome[i].find(',') != std::string_view::npos && outcome[i].find('.') == std::string_view::npos) {
        pointed[i].assign(outcome[i]);
        std::replace(pointed[i].begin(), pointed[i].end(), ',', '.');
        outcome[i] = pointed[i];
      }
  OutcomeRow read;
  std::size_t column = 0;
  if (!take_outcome_row(outcome, cache, settings, mirror, read, column, problem.reason)) {
    problem.column = static_cast<std::size_t>(outcome_column(column));
    return false;
  }
  taken.outcome = outcome_case(read, taken.vectors);
  return true;
}

void RowBatch::clear() {
  block_.bytes.clear();
  block_waits_ = header_waits_ = in_row_ = too_much_ = false;
  error_ = {};
  text_used_ = 0;
  cells_used_ = 0;
  rows_.clear();
  problems_.clear();
}

void RowBatch::take_all(ReadingCache& cache) {
  if (block_waits_) {
    block_waits_ = false;
    const CsvError error = parse_csv_block(block_.bytes, block_.first_line, *this, format_->separator);
    if (!error_) error_ = error;
  }
  if (cases_.size() < rows_.size()) cases_.resize(rows_.size());
  if (magnitudes_.size() < rows_.size()) magnitudes_.resize(rows_.size());
  problems_.clear();
  const bool second_axes = format_ != nullptr && format_->schema.has_second_axes();
  std::uint32_t used = 0;
  for (Row& row : rows_) {
    if (row.flaw != nullptr) continue;
    const RowCells cells = cells_of(row);
    std::array<std::string_view, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = cells[reading_column(i)];
    RowProblem problem;
    const SecondAxes second{cells[ColumnId::pre_axis2], cells[ColumnId::post_axis2]};
    const SecondAxes* given = second_axes ? &second : nullptr;
    row.taken = format_->outcome != nullptr
                    ? take_outcome_case(cells, texts, cache, cases_[used], problem, given)
                    : take_case(texts, cache, cases_[used], problem, format_->decimal_comma, false, given);
    if (row.taken) {
      magnitudes_[used] = series::magnitudes_of(cases_[used].vectors);
      row.index = used++;
    } else {
      row.index = static_cast<std::uint32_t>(problems_.size());
      problems_.push_back(std::move(problem));
    }
  }
}

BatchWorkers::BatchWorkers(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
}

BatchWorkers::~BatchWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BatchWorkers::submit(RowBatch* batch) {
  if (threads_.empty()) {
    batch->take_all(own_cache_);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(batch);
  }
  queued_.notify_one();
}

void BatchWorkers::wait(const RowBatch* batch) {
  if (threads_.empty()) return;
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return std::find(done_.begin(), done_.end(), batch) != done_.end(); });
  done_.erase(std::find(done_.begin(), done_.end(), batch));
}

void BatchWorkers::work() {
  ReadingCache cache;
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    RowBatch* batch = queue_.front();
    queue_.pop_front();
    lock.unlock();
    batch->take_all(cache);
    lock.lock();
    done_.push_back(batch);
    finished_.notify_all();
  }
}

unsigned default_workers() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace voran::series

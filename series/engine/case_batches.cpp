#include "series/engine/case_batches.h"

#include <algorithm>

#include "series/input/csv_source.h"

namespace voran::series {

void RowBatch::add_cell(std::string_view text) {
  const auto offset = static_cast<std::uint32_t>(text_.size());
  text_.append(text);
  cells_.emplace_back(offset, static_cast<std::uint32_t>(text.size()));
}

bool RowBatch::add_record(const CsvRecord& record, const RowLayout& layout) {
  if (error_) return false;
  decimal_comma_ = layout.decimal_comma;
  second_axes_ = layout.second_axes;
  Row row;
  row.line = record.line;
  row.flaw = record.flaw;
  if (row.flaw == nullptr && record.fields.size() != layout.fields) row.flaw = wrong_fields_flaw;
  set_outcome(layout.outcome);
  if (row.flaw == nullptr) {
    std::size_t length = 0;
    for (std::size_t i : layout.readings) length += record.fields[i].size();
    for (std::size_t i : layout.axes2) length += i == no_column ? 0 : record.fields[i].size();
    for (std::size_t i : layout.groups) length += record.fields[i].size();
    if (outcome_)
      for (std::size_t i : layout.outcome_fields) length += i == no_column ? 0 : record.fields[i].size();
    const std::size_t cells = layout.readings.size() + outcome_cells() + (second_axes_ ? 2 : 0) + layout.groups.size();
    if (length > max_text_ - text_.size() || cells > max_cell_text - cells_.size()) {
      error_ = {record.line, "too much text in one block of rows to keep (more than " + std::to_string(max_text_) +
                                 " bytes); split the file"};
      return false;
    }
    row.first_cell = static_cast<std::uint32_t>(cells_.size());
    for (std::size_t i : layout.readings) add_cell(record.fields[i]);
    if (outcome_)
      for (std::size_t i : layout.outcome_fields) add_cell(i == no_column ? std::string_view() : record.fields[i]);
    if (layout.second_axes)
      for (std::size_t i : layout.axes2) add_cell(i == no_column ? std::string_view() : record.fields[i]);
    for (std::size_t i : layout.groups) add_cell(record.fields[i]);
  }
  rows_.push_back(row);
  return true;
}

void RowBatch::set_block(RowBlock&& block, const RowLayout* layout) {
  block_ = std::move(block);
  layout_ = layout;
}

void RowBatch::set_outcome(const OutcomeSettings* outcome) {
  // A case kept from a file with outcome columns must not lend its figures
  // to one without.
  if (outcome == nullptr && outcome_ != nullptr) cases_.clear();
  outcome_ = outcome;
}

bool RowBatch::take_outcome_case(const Row& row, const std::array<std::string_view, 7>& texts, ReadingCache& cache,
                                 SeriesCase& taken, RowProblem& problem, const SecondAxes* second) {
  OutcomeTexts outcome;
  for (std::size_t i = 0; i < outcome.size(); ++i) outcome[i] = cell(row.first_cell + 7 + i);
  bool mirror = false;
  if (outcome_->mirror_left) {
    const std::string_view eye = outcome[eye_column];
    const Eye side = eye_of(eye);
    if (side == Eye::unknown) {
      problem.column = 7 + eye_column;
      problem.reason = eye.empty() ? std::string("missing value") : "unknown eye: \"" + std::string(eye) + "\"";
      return false;
    }
    mirror = side == Eye::left;
  }
  if (!take_case(texts, cache, taken, problem, decimal_comma_, mirror, second)) return false;
  // A decimal comma in an outcome cell is a point, as in the readings.
  std::array<std::string, outcome_columns.size()> pointed;
  if (decimal_comma_)
    for (std::size_t i = 0; i < outcome.size(); ++i)
      if (outcome[i].find(',') != std::string_view::npos && outcome[i].find('.') == std::string_view::npos) {
        pointed[i].assign(outcome[i]);
        std::replace(pointed[i].begin(), pointed[i].end(), ',', '.');
        outcome[i] = pointed[i];
      }
  OutcomeRow read;
  std::size_t column = 0;
  if (!take_outcome_row(outcome, cache, *outcome_, mirror, read, column, problem.reason)) {
    problem.column = 7 + column;
    return false;
  }
  taken.outcome = outcome_case(read, taken.vectors);
  return true;
}

void RowBatch::clear() {
  block_.bytes.clear();
  layout_ = nullptr;
  error_ = {};
  text_.clear();
  cells_.clear();
  rows_.clear();
  problems_.clear();
}

void RowBatch::take_all(ReadingCache& cache) {
  if (layout_ != nullptr) {
    const RowLayout& layout = *layout_;
    const CsvError error =
        parse_csv_block(block_.bytes, block_.first_line, [&](const CsvRecord& record) { return add_record(record, layout); },
                        layout.separator);
    if (!error_) error_ = error;
    layout_ = nullptr;
  }
  if (cases_.size() < rows_.size()) cases_.resize(rows_.size());
  if (magnitudes_.size() < rows_.size()) magnitudes_.resize(rows_.size());
  problems_.clear();
  std::uint32_t used = 0;
  for (Row& row : rows_) {
    if (row.flaw != nullptr) continue;
    std::array<std::string_view, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = cell(row.first_cell + i);
    RowProblem problem;
    SecondAxes second;
    if (second_axes_) second = {cell(row.first_cell + 7 + outcome_cells()), cell(row.first_cell + 8 + outcome_cells())};
    const SecondAxes* given = second_axes_ ? &second : nullptr;
    row.taken = outcome_ ? take_outcome_case(row, texts, cache, cases_[used], problem, given)
                         : take_case(texts, cache, cases_[used], problem, decimal_comma_, false, given);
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

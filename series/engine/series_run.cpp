#include "series/engine/series_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

#include "series/engine/comparison_collector.h"
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "calculator/case_fields.h"
#include "series/engine/case_batches.h"
#include "series/input/column_names.h"
#include "series/input/csv_source.h"
#include "series/input/row_blocks.h"

namespace voran::series {

namespace {

// Where the header holds key: none, one or more positions.
std::vector<std::size_t> positions_of(const std::vector<std::string>& header, const std::string& key) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == key) found.push_back(i);
  return found;
}

// "a, b, c".
std::string joined(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) (list += list.empty() ? "" : ", ") += text;
  return list;
}

struct GroupBuilders {
  SummaryBuilder summary;
  OutcomeBuilder outcome;
  explicit GroupBuilders(SummaryOptions options) : summary(options), outcome(options) {}
};

using Groups = std::map<std::string, GroupBuilders, std::less<>>;

// Rows to a batch: enough that handing a batch over costs little beside
// taking its rows, few enough that the batches in flight stay small.
constexpr std::size_t batch_rows = 4096;

// "FILE:LINE: reason", or "FILE: reason" when no line is concerned.
std::string located(const std::string& file, const CsvError& error) {
  return file + ":" + (error.line != 0 ? std::to_string(error.line) + ":" : "") + " " + error.reason;
}

unsigned workers_for(int asked) { return asked < 0 ? default_workers() : static_cast<unsigned>(asked); }

class Run {
 public:
  Run(const SeriesOptions& options, SeriesResult& result, std::string& message, const SeriesListener& listener)
      : options_(options), result_(result), message_(message), listener_(listener), all_(options.summary),
        all_outcome_(options.summary), groups_(options.group_by.size()), too_many_(options.group_by.size()),
        workers_(workers_for(options.workers)) {}

  SeriesStatus go() {
    // Progress needs the end of every input: one of unknown size (a pipe, a
    // terminal) leaves the total unknown.
    for (const std::string& file : options_.files) {
      const std::optional<std::uint64_t> size = size_of(file);
      if (!size) {
        total_bytes_ = 0;
        break;
      }
      total_bytes_ += *size;
    }
    for (std::size_t i = 0; i < options_.files.size(); ++i)
      if (!read_file(options_.files[i], i < options_.opened.size() ? options_.opened[i] : nullptr))
        return SeriesStatus::input_error;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (too_many_[g].empty()) continue;
      const std::string count = std::to_string(too_many_[g].size());
      message_ = "--group-by " + valid_utf8(options_.group_by[g]) + ": " + count +
                 " different values, more groups than --max-groups " + std::to_string(options_.max_groups) +
                 " allows (--max-groups " + count + " summarises them all)";
      return SeriesStatus::input_error;
    }
    if (options_.strict && result_.rejected != 0) return SeriesStatus::rejected_rows;
    result_.all = all_.take();
    result_.outcome_settings = options_.outcome;
    if (result_.outcome) result_.all_outcome = all_outcome_.take();
    if (options_.compare) result_.comparisons = compared_.take(valid_utf8(options_.group_by[*options_.compare]));
    for (std::size_t g = 0; g < groups_.size(); ++g)
      for (auto& [value, builder] : groups_[g])
        result_.groups.push_back({valid_utf8(options_.group_by[g]), value, builder.summary.take(),
                                  result_.outcome ? builder.outcome.take() : OutcomeSummary{}});
    return SeriesStatus::ok;
  }

 private:
  static std::optional<std::uint64_t> size_of(const std::string& file) {
    struct stat info {};
    if (file == "-" || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
  }

  bool fail(const std::string& text) {
    message_ = text;
    return false;
  }

  bool read_file(const std::string& path, std::FILE* opened) {
    // Named in every output as valid UTF-8, whatever bytes the name holds.
    const std::string file = valid_utf8(path);
    std::FILE* stream = opened != nullptr ? opened : stdin;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owner(nullptr, &std::fclose);
    if (opened == nullptr && path != "-") {
      struct stat info {};
      if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return fail(file + ": is a folder");
      stream = std::fopen(path.c_str(), "rb");
      if (stream == nullptr) return fail(file + ": " + std::strerror(errno));
      owner.reset(stream);
    }
    file_ = file;
    result_.files.push_back({file, 0, 0, 0});
    counts_ = &result_.files.back();
    header_.clear();
    have_header_ = false;
    header_problem_ = {};
    stopped_ = false;
    block_error_ = {};

    const std::uint64_t before = done_bytes_;
    CsvError error = read_blocks(stream, before);
    finish_batches();
    if (!error) error = block_error_;
    done_bytes_ = before + size_of(path).value_or(0);
    if (error) return fail(located(file, error));
    if (header_problem_) return fail(located(file, header_problem_));
    if (!have_header_) return fail(file + ": empty file");
    if (counts_->used == 0) return fail(file + ": no usable case");
    return true;
  }

  // Blocks that parse on their own go to the workers whole once the header
  // is known; the header's block and the pieces after a quote are parsed
  // here, in order, and their rows batched.
  CsvError read_blocks(std::FILE* stream, std::uint64_t before) {
    RowBlocks blocks(stream, RowBlocks::default_block_size, options_.encoding);
    RowBlock block;
    std::unique_ptr<CsvParser> rest;
    const RecordHandler here = [this](const CsvRecord& record) { return take(record); };
    while (!stopped_ && blocks.next(block)) {
      if (listener_.progress) listener_.progress(before + blocks.bytes_read(), total_bytes_);
      if (!block.on_its_own) {
        if (!have_header_ && !rest) find_separator(block.bytes);
        if (!rest) rest = std::make_unique<CsvParser>(here, block.first_line, layout_.separator);
        if (CsvError error = rest->feed(block.bytes)) return error;
        stopped_ = rest->stopped();
      } else if (!have_header_) {
        find_separator(block.bytes);
        if (CsvError error = parse_csv_block(block.bytes, block.first_line, here, layout_.separator)) return error;
      } else {
        submit_filling();
        std::unique_ptr<RowBatch> batch = spare_batch();
        batch->set_block(std::move(block), &layout_);
        submit(std::move(batch));
      }
    }
    if (!blocks.error().empty()) return {blocks.error_line(), blocks.error()};
    if (rest && !stopped_) return rest->finish();
    return {};
  }

  // The position of the column whose header text is key; a column named
  // twice is a problem (which of the two is meant?), and so is one missing
  // when required.
  std::optional<std::size_t> column_at(const std::string& key, const std::string& shown) {
    const std::vector<std::size_t> found = positions_of(header_, key);
    if (found.size() > 1 && !header_problem_)
      header_problem_.reason = "two columns named \"" + shown + "\" (columns " + std::to_string(found[0] + 1) + " and " +
                        std::to_string(found[1] + 1) + ")";
    if (found.empty()) return std::nullopt;
    return found.front();
  }

  // The separator, from the header line unless given; with a semicolon or a
  // tab, a comma in a reading is a decimal comma.
  void find_separator(std::string_view first_bytes) {
    layout_.separator = options_.separator.value_or(separator_of(first_bytes));
    layout_.decimal_comma = layout_.separator != ',';
  }

  bool take_header(const CsvRecord& record) {
    have_header_ = true;
    if (record.flaw != nullptr) {
      header_problem_ = {record.line, record.flaw};
      return false;
    }
    std::vector<std::string> texts;
    for (std::string_view name : record.fields) {
      header_.push_back(header_key(name));
      texts.push_back(std::string(name));
    }
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < reading_columns.size(); ++i) {
      const std::string shown = options_.columns.text_of(reading_columns[i]);
      auto column = column_at(options_.columns.key_of(reading_columns[i]), shown);
      const bool mapped = shown != reading_columns[i];
      if (!column) missing.push_back("\"" + shown + "\"" + (mapped ? " for " + std::string(reading_columns[i]) : ""));
      else reading_index_[i] = *column;
    }
    if (!missing.empty() && !header_problem_)
      header_problem_.reason = (missing.size() == 1 ? "no column " : "no columns ") + joined(missing) +
                        " (the header holds: " + joined(texts) + ")";
    layout_.second_axes = false;
    for (std::size_t k = 0; k < 2; ++k) {
      const std::string_view column = k == 0 ? pre_axis2_column : post_axis2_column;
      const auto found = column_at(options_.columns.key_of(column), options_.columns.text_of(column));
      layout_.axes2[k] = found.value_or(no_column);
      layout_.second_axes = layout_.second_axes || found.has_value();
    }
    group_index_.clear();
    for (const std::string& name : options_.group_by) {
      auto column = column_at(header_key(name), valid_utf8(name));
      if (!column && !header_problem_) header_problem_.reason = "no column \"" + valid_utf8(name) + "\" to group by";
      group_index_.push_back(column.value_or(0));
    }
    if (header_problem_) return false;
    layout_.fields = header_.size();
    layout_.readings = reading_index_;
    layout_.groups = group_index_;
    bool outcome = options_.outcome.target.has_value() || options_.outcome.mirror_left;
    for (std::size_t i = 0; i < outcome_columns.size(); ++i) {
      const auto column = column_at(options_.columns.key_of(outcome_columns[i]), options_.columns.text_of(outcome_columns[i]));
      layout_.outcome_fields[i] = column ? *column : no_column;
      if (column && i != eye_column) outcome = true;
    }
    if (options_.outcome.mirror_left && layout_.outcome_fields[eye_column] == no_column && !header_problem_)
      header_problem_.reason = "no column \"" + options_.columns.text_of(outcome_columns[eye_column]) + "\" for --mirror-left";
    if (header_problem_) return false;
    layout_.outcome = outcome ? &options_.outcome : nullptr;
    if (outcome) result_.outcome = true;
    return true;
  }

  void reject(std::size_t line, std::string column, std::string reason) {
    ++counts_->rejected;
    ++result_.rejected;
    const std::string_view kind = std::string_view(reason).substr(0, reason.find(':'));
    auto counted = std::find_if(result_.rejections_by_reason.begin(), result_.rejections_by_reason.end(),
                                [&](const RejectionCount& c) { return c.column == column && c.reason == kind; });
    if (counted == result_.rejections_by_reason.end())
      counted = result_.rejections_by_reason.insert(counted, {column, std::string(kind), 0});
    ++counted->rows;
    Rejection rejection{file_, line, std::move(column), std::move(reason)};
    if (listener_.rejected) listener_.rejected(rejection);
    // A file of rejected rows must not fill the memory with them.
    if (result_.rejections.size() < max_listed_rejections) result_.rejections.push_back(std::move(rejection));
    else result_.rejections_cut = true;
  }

  // A data row goes into the batch being filled; a full batch goes to the
  // workers, and the oldest batch in flight is summed once there are more
  // than the workers can be busy with.
  bool take(const CsvRecord& record) {
    if (!have_header_) {
      stopped_ = !take_header(record);
      return !stopped_;
    }
    if (!filling_) filling_ = spare_batch();
    if (!filling_->add_record(record, layout_)) {
      stopped_ = true;
      submit_filling();  // its error is met when it is summed
      return false;
    }
    if (filling_->size() == batch_rows) submit_filling();
    return true;
  }

  void submit_filling() {
    if (filling_ && filling_->size() != 0) submit(std::move(filling_));
  }

  void submit(std::unique_ptr<RowBatch> batch) {
    workers_.submit(batch.get());
    in_flight_.push_back(std::move(batch));
    if (in_flight_.size() > workers_.workers()) sum_oldest_batch();
  }

  std::unique_ptr<RowBatch> spare_batch() {
    if (spare_.empty()) return std::make_unique<RowBatch>();
    std::unique_ptr<RowBatch> batch = std::move(spare_.back());
    spare_.pop_back();
    return batch;
  }

  void finish_batches() {
    submit_filling();
    while (!in_flight_.empty()) sum_oldest_batch();
  }

  void sum_oldest_batch() {
    std::unique_ptr<RowBatch> batch = std::move(in_flight_.front());
    in_flight_.pop_front();
    workers_.wait(batch.get());
    if (batch->error() && !block_error_) block_error_ = batch->error();
    for (const RowBatch::Row& row : batch->rows()) sum_row(*batch, row);
    batch->clear();
    spare_.push_back(std::move(batch));
  }

  void sum_row(const RowBatch& batch, const RowBatch::Row& row) {
    ++counts_->read;
    ++result_.read;
    if (row.flaw != nullptr) {
      reject(row.line, {}, row.flaw);
      return;
    }
    if (!row.taken) {
      const RowProblem& problem = batch.problem_of(row);
      reject(row.line, std::string(problem_column_name(problem.column)), problem.reason);
      return;
    }
    const SeriesCase& taken = batch.case_of(row);
    ++counts_->used;
    ++result_.used;
    if (listener_.used) listener_.used(file_, row.line, taken);
    if (options_.strict && result_.rejected != 0) return;  // no summary will be given
    const CaseMagnitudes& magnitudes = batch.magnitudes_of(row);
    all_.add(taken.vectors, magnitudes);
    const bool outcome = layout_.outcome != nullptr;
    if (outcome) all_outcome_.add(taken.outcome);
    for (std::size_t g = 0; g < group_index_.size(); ++g) {
      const std::string_view value = batch.group_cell(row, g);
      if (!too_many_[g].empty()) {
        too_many_[g].emplace(value);
        continue;
      }
      auto found = groups_[g].find(value);
      if (found == groups_[g].end() && groups_[g].size() == options_.max_groups) {
        // Beyond the limit only the values are counted, for the message.
        for (const auto& kept : groups_[g]) too_many_[g].insert(kept.first);
        too_many_[g].emplace(value);
        groups_[g].clear();
        continue;
      }
      if (found == groups_[g].end()) found = groups_[g].emplace(std::string(value), GroupBuilders(options_.summary)).first;
      found->second.summary.add(taken.vectors, magnitudes);
      if (options_.compare == g) compared_.add(value, taken.vectors, magnitudes);
      if (outcome) found->second.outcome.add(taken.outcome);
    }
  }

  const SeriesOptions& options_;
  SeriesResult& result_;
  std::string& message_;
  const SeriesListener& listener_;
  SummaryBuilder all_;
  OutcomeBuilder all_outcome_;
  std::vector<Groups> groups_;
  ComparisonCollector compared_;
  std::vector<std::unordered_set<std::string>> too_many_;  // the values of a grouping past --max-groups
  BatchWorkers workers_;
  std::unique_ptr<RowBatch> filling_;
  std::deque<std::unique_ptr<RowBatch>> in_flight_;
  std::vector<std::unique_ptr<RowBatch>> spare_;

  std::uint64_t total_bytes_ = 0;
  std::uint64_t done_bytes_ = 0;
  std::string file_;
  FileCounts* counts_ = nullptr;
  std::vector<std::string> header_;
  bool have_header_ = false;
  CsvError header_problem_;
  std::array<std::size_t, 7> reading_index_{};
  std::vector<std::size_t> group_index_;
  RowLayout layout_;
  bool stopped_ = false;  // the header could not be taken, or a batch refused its rows
  CsvError block_error_;  // why a block could not be parsed or its rows kept
};

}  // namespace

std::string shown_value(const std::string& value) {
  if (value.size() <= max_shown_value) return value;
  std::size_t cut = max_shown_value;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return value.substr(0, cut) + "\xE2\x80\xA6 (" + std::to_string(value.size()) + " bytes)";
}

SeriesStatus run_series(const SeriesOptions& options, SeriesResult& result, std::string& message,
                        const SeriesListener& listener) {
  result = SeriesResult{};
  message.clear();
  return Run(options, result, message, listener).go();
}

}  // namespace voran::series

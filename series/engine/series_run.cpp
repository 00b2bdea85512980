#include "series/engine/series_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "series/engine/case_batches.h"
#include "series/engine/comparison_collector.h"
#include "series/engine/rejection_policy.h"
#include "series/input/csv_source.h"
#include "series/input/table_reader.h"
#include "series/input/table_schema.h"

namespace voran::series {

namespace {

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

std::optional<std::uint64_t> size_of(const std::string& file) {
  struct stat info {};
  if (file == "-" || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

// An input opened for reading: a file, or standard input for "-".
struct OpenedInput {
  std::FILE* stream = nullptr;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> owner{nullptr, &std::fclose};
};

// Opens path; false with the one-line problem (naming it as shown).
bool open_input(const std::string& path, const std::string& shown, OpenedInput& input, std::string& problem) {
  if (path == "-") {
    input.stream = stdin;
    return true;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    problem = shown + ": is a folder";
    return false;
  }
  input.stream = std::fopen(path.c_str(), "rb");
  if (input.stream == nullptr) {
    problem = shown + ": " + std::strerror(errno);
    return false;
  }
  input.owner.reset(input.stream);
  return true;
}

// One table of the run: its input, its header read, how its rows are read.
struct Table {
  std::string path;
  std::string name;  // as every output names it: valid UTF-8, whatever bytes the path holds
  OpenedInput input;
  std::unique_ptr<TableReader> reader;
  TableFormat format;
};

class Run final : private RecordSink {
 public:
  Run(const SeriesOptions& options, SeriesResult& result, std::string& message, const SeriesListener& listener)
      : options_(options), result_(result), message_(message), listener_(listener),
        rejections_(result, listener.rejected, options.strict), all_(options.summary), all_outcome_(options.summary),
        groups_(options.group_by.size()), too_many_(options.group_by.size()), workers_(workers_for(options.workers)) {}
  // No batch is left with a worker.
  ~Run() {
    for (const auto& batch : in_flight_) workers_.wait(batch.get());
  }

  SeriesStatus go() {
    total_bytes_ = total_size();
    if (!read_headers()) return SeriesStatus::input_error;
    if (listener_.headers_read) listener_.headers_read(result_.outcome);
    for (Table& table : tables_)
      if (!read_rows(table)) return SeriesStatus::input_error;
    if (!check_group_counts()) return SeriesStatus::input_error;
    if (!rejections_.summing()) return SeriesStatus::rejected_rows;
    take_summaries();
    return SeriesStatus::ok;
  }

 private:
  // Progress needs the end of every input: one of unknown size (a pipe, a
  // terminal) leaves the total unknown.
  std::uint64_t total_size() const {
    std::uint64_t total = 0;
    for (const std::string& file : options_.files) {
      const std::optional<std::uint64_t> size = size_of(file);
      if (!size) return 0;
      total += *size;
    }
    return total;
  }

  bool fail(const std::string& text) {
    message_ = text;
    return false;
  }

  // Every table opened and its header read, before the rows of any.
  bool read_headers() {
    if (std::count(options_.files.begin(), options_.files.end(), "-") > 1)
      return fail("-: standard input is named more than once");
    for (std::size_t i = 0; i < options_.files.size(); ++i) {
      const std::string& path = options_.files[i];
      Table& table = tables_.emplace_back();
      table.path = path;
      table.name = valid_utf8(path);
      std::string problem;
      // The program opens its inputs itself (to know them and hash their
      // bytes as read); a caller that does not leaves it to the run.
      if (i < options_.opened.size() && options_.opened[i] != nullptr) table.input.stream = options_.opened[i];
      else if (!open_input(path, table.name, table.input, problem)) return fail(problem);
      if (!read_header(table)) return false;
    }
    return true;
  }

  bool read_header(Table& table) {
    table.reader = std::make_unique<TableReader>(table.input.stream, options_.encoding, options_.separator);
    TableReader& reader = *table.reader;
    if (!reader.read_header()) return fail(reader.problem() ? located(table.name, reader.problem()) : table.name + ": empty file");
    if (reader.header_flaw() != nullptr) return fail(located(table.name, {reader.header_line(), reader.header_flaw()}));
    std::string problem;
    std::optional<TableSchema> schema =
        TableSchema::read(reader.header(), options_.columns, options_.group_by, options_.outcome.mirror_left, problem);
    if (!schema) return fail(table.name + ": " + problem);
    TableFormat& format = table.format;
    format.schema = std::move(*schema);
    // With a semicolon or a tab, a comma in a reading is a decimal comma.
    format.separator = reader.separator();
    format.decimal_comma = format.separator != ',';
    const bool outcome = options_.outcome.target.has_value() || options_.outcome.mirror_left ||
                         format.schema.has_outcome_columns();
    format.outcome = outcome ? &options_.outcome : nullptr;
    if (outcome) result_.outcome = true;
    return true;
  }

  bool read_rows(Table& table) {
    file_ = table.name;
    format_ = &table.format;
    result_.files.push_back({table.name, 0, 0, 0});
    counts_ = &result_.files.back();
    const std::uint64_t before = done_bytes_;
    CsvError error = read_blocks(*table.reader, before);
    finish_batches();
    if (!error) error = block_error_;
    done_bytes_ = before + size_of(table.path).value_or(0);
    table.reader.reset();
    table.input.owner.reset();
    if (failed_) return false;  // a rejected row ended the run; the message says why
    if (error) return fail(located(table.name, error));
    if (counts_->used == 0) return fail(table.name + ": no usable case");
    return true;
  }

  // Blocks that parse on their own go to the workers whole; the pieces
  // after a quote are parsed here, in order, and their rows batched.
  CsvError read_blocks(TableReader& reader, std::uint64_t before) {
    TableBlock block;
    std::unique_ptr<CsvParser> rest;
    while (!stopped_ && reader.next(block)) {
      if (listener_.progress) listener_.progress(before + reader.bytes_read(), total_bytes_);
      if (block.on_its_own) {
        submit_filling();
        std::unique_ptr<RowBatch> batch = spare_batch();
        const bool holds_header = block.holds_header;
        batch->set_block(std::move(block), holds_header);
        submit(std::move(batch));
        continue;
      }
      if (!rest) {
        rest = std::make_unique<CsvParser>(static_cast<RecordSink&>(*this), block.first_line, format_->separator);
        header_waits_ = block.holds_header;
      }
      if (CsvError error = rest->feed(block.bytes)) return error;
      stopped_ = stopped_ || rest->stopped();
    }
    if (reader.problem()) return reader.problem();
    if (rest && !stopped_) return rest->finish();
    return {};
  }

  // The rest's records go into the batch being filled; a full batch goes
  // to the workers.
  void field(std::size_t index, std::string_view text) override {
    if (header_waits_) return;
    if (!filling_) filling_ = spare_batch();
    filling_->field(index, text);
  }

  bool end(const RecordEnd& record) override {
    if (header_waits_) {
      header_waits_ = false;
      return true;
    }
    if (!filling_) filling_ = spare_batch();
    if (!filling_->end(record)) stopped_ = true;
    if (stopped_ || filling_->size() == batch_rows) submit_filling();  // a refused batch's error is met when summed
    return !stopped_;
  }

  void submit_filling() {
    if (filling_ && filling_->size() != 0) submit(std::move(filling_));
  }

  // The oldest batch in flight is summed once there are more than the
  // workers can be busy with.
  void submit(std::unique_ptr<RowBatch> batch) {
    workers_.submit(batch.get());
    in_flight_.push_back(std::move(batch));
    if (in_flight_.size() > workers_.workers()) sum_oldest_batch();
  }

  std::unique_ptr<RowBatch> spare_batch() {
    std::unique_ptr<RowBatch> batch;
    if (spare_.empty()) {
      batch = std::make_unique<RowBatch>();
    } else {
      batch = std::move(spare_.back());
      spare_.pop_back();
    }
    batch->set_format(format_);
    return batch;
  }

  void finish_batches() {
    submit_filling();
    filling_.reset();
    while (!in_flight_.empty()) sum_oldest_batch();
  }

  void sum_oldest_batch() {
    std::unique_ptr<RowBatch> batch = std::move(in_flight_.front());
    in_flight_.pop_front();
    workers_.wait(batch.get());
    if (batch->error() && !block_error_) block_error_ = batch->error();
    for (const RowBatch::Row& row : batch->rows())
      if (!failed_) sum_row(*batch, row);
    batch->clear();
    spare_.push_back(std::move(batch));
  }

  void sum_row(const RowBatch& batch, const RowBatch::Row& row) {
    ++counts_->read;
    ++result_.read;
    if (row.flaw != nullptr || !row.taken) {
      reject_row(batch, row);
      return;
    }
    const SeriesCase& taken = batch.case_of(row);
    ++counts_->used;
    ++result_.used;
    if (listener_.used) listener_.used(file_, row.line, taken);
    if (!rejections_.summing()) return;  // no summary will be given
    const CaseMagnitudes& magnitudes = batch.magnitudes_of(row);
    all_.add(taken.vectors, magnitudes);
    if (format_->outcome != nullptr) all_outcome_.add(taken.outcome);
    add_to_groups(batch, row, taken, magnitudes);
  }

  void reject_row(const RowBatch& batch, const RowBatch::Row& row) {
    std::string column, reason;
    if (row.flaw != nullptr) {
      reason = row.flaw;
    } else {
      const RowProblem& problem = batch.problem_of(row);
      column = problem_column_name(problem.column);
      reason = problem.reason;
    }
    if (rejections_.reject(*counts_, file_, row.line, std::move(column), std::move(reason), row.quote, message_))
      return;
    failed_ = true;
    stopped_ = true;
  }

  void add_to_groups(const RowBatch& batch, const RowBatch::Row& row, const SeriesCase& taken,
                     const CaseMagnitudes& magnitudes) {
    const bool outcome = format_->outcome != nullptr;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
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

  bool check_group_counts() {
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (too_many_[g].empty()) continue;
      const std::string count = std::to_string(too_many_[g].size());
      return fail("--group-by " + valid_utf8(options_.group_by[g]) + ": " + count +
                  " different values, more groups than --max-groups " + std::to_string(options_.max_groups) +
                  " allows (--max-groups " + count + " summarises them all)");
    }
    return true;
  }

  void take_summaries() {
    result_.all = all_.take();
    result_.outcome_settings = options_.outcome;
    if (result_.outcome) result_.all_outcome = all_outcome_.take();
    if (options_.compare) result_.comparisons = compared_.take(valid_utf8(options_.group_by[*options_.compare]));
    for (std::size_t g = 0; g < groups_.size(); ++g)
      for (auto& [value, builder] : groups_[g])
        result_.groups.push_back({valid_utf8(options_.group_by[g]), value, builder.summary.take(),
                                  result_.outcome ? builder.outcome.take() : OutcomeSummary{}});
  }

  const SeriesOptions& options_;
  SeriesResult& result_;
  std::string& message_;
  const SeriesListener& listener_;
  RejectionPolicy rejections_;
  SummaryBuilder all_;
  OutcomeBuilder all_outcome_;
  std::vector<Groups> groups_;
  ComparisonCollector compared_;
  std::vector<std::unordered_set<std::string>> too_many_;  // the values of a grouping past --max-groups
  BatchWorkers workers_;
  std::deque<Table> tables_;  // a deque: the batches keep pointers to their formats
  std::unique_ptr<RowBatch> filling_;
  std::deque<std::unique_ptr<RowBatch>> in_flight_;
  std::vector<std::unique_ptr<RowBatch>> spare_;

  std::uint64_t total_bytes_ = 0;
  std::uint64_t done_bytes_ = 0;
  std::string file_;
  const TableFormat* format_ = nullptr;
  FileCounts* counts_ = nullptr;
  bool header_waits_ = false;  // the rest's first record is the header, read already
  bool stopped_ = false;       // a batch refused its rows, or a rejected row ended the run
  bool failed_ = false;        // a rejected row ended the run
  CsvError block_error_;       // why a block could not be parsed or its rows kept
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

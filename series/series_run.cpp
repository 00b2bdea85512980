#include "series/series_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "calculator/case_fields.h"
#include "series/case_batches.h"
#include "series/csv_source.h"
#include "series/row_blocks.h"

namespace voran::series {

namespace {

std::string lowercase_trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<std::size_t> find_column(const std::vector<std::string>& header, std::string_view name) {
  const std::string wanted = lowercase_trimmed(name);
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == wanted) return i;
  return std::nullopt;
}

using Groups = std::map<std::string, SummaryBuilder, std::less<>>;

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
        groups_(options.group_by.size()), workers_(workers_for(options.workers)) {}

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
    for (const std::string& file : options_.files)
      if (!read_file(file)) return SeriesStatus::input_error;
    if (options_.strict && result_.rejected != 0) return SeriesStatus::rejected_rows;
    result_.all = all_.take();
    for (std::size_t g = 0; g < groups_.size(); ++g)
      for (auto& [value, builder] : groups_[g]) result_.groups.push_back({valid_utf8(options_.group_by[g]), value, builder.take()});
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

  bool read_file(const std::string& path) {
    // Named in every output as valid UTF-8, whatever bytes the name holds.
    const std::string file = valid_utf8(path);
    std::FILE* stream = stdin;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> owner(nullptr, &std::fclose);
    if (path != "-") {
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
        if (!rest) rest = std::make_unique<CsvParser>(here, block.first_line);
        if (CsvError error = rest->feed(block.bytes)) return error;
        stopped_ = rest->stopped();
      } else if (!have_header_) {
        if (CsvError error = parse_csv_block(block.bytes, block.first_line, here)) return error;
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

  bool take_header(const CsvRecord& record) {
    have_header_ = true;
    if (record.flaw != nullptr) {
      header_problem_ = {record.line, record.flaw};
      return false;
    }
    for (std::string_view name : record.fields) header_.push_back(lowercase_trimmed(name));
    for (std::size_t i = 0; i < reading_columns.size(); ++i) {
      auto column = find_column(header_, reading_columns[i]);
      if (!column) {
        header_problem_ = {0, "no column \"" + std::string(reading_columns[i]) + "\""};
        return false;
      }
      reading_index_[i] = *column;
    }
    group_index_.clear();
    for (const std::string& name : options_.group_by) {
      auto column = find_column(header_, name);
      if (!column) {
        header_problem_ = {0, "no column \"" + valid_utf8(name) + "\" to group by"};
        return false;
      }
      group_index_.push_back(*column);
    }
    layout_ = {header_.size(), reading_index_, group_index_};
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
      reject(row.line, std::string(reading_columns[problem.column]), problem.reason);
      return;
    }
    const SeriesCase& taken = batch.case_of(row);
    ++counts_->used;
    ++result_.used;
    if (listener_.used) listener_.used(file_, row.line, taken);
    if (options_.strict && result_.rejected != 0) return;  // no summary will be given
    const CaseMagnitudes& magnitudes = batch.magnitudes_of(row);
    all_.add(taken.vectors, magnitudes);
    for (std::size_t g = 0; g < group_index_.size(); ++g) {
      const std::string_view value = batch.group_cell(row, g);
      auto found = groups_[g].find(value);
      if (found == groups_[g].end()) found = groups_[g].emplace(std::string(value), SummaryBuilder(options_.summary)).first;
      found->second.add(taken.vectors, magnitudes);
    }
  }

  const SeriesOptions& options_;
  SeriesResult& result_;
  std::string& message_;
  const SeriesListener& listener_;
  SummaryBuilder all_;
  std::vector<Groups> groups_;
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

// rejection_policy: what a run does with the rows it cannot take. Each one
// is told to the listener as it is met, counted for its file and in all,
// counted by column and kind of reason (the reason without the cell text
// after its ':'), and listed up to max_listed_rejections, so that a file of
// rejected rows cannot fill the memory. With strict, the first one ends
// the summing (every one is still told and counted; the run gives no
// summary). A rejected row with a cell that runs over lines ends the run:
// a quote opened by mistake reads the lines after it as one cell, and their
// cases would be lost unseen.
//
// Needs: series_run (the result it fills), csv_source (QuoteSpan).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "series/engine/series_run.h"
#include "series/input/csv_source.h"

namespace voran::series {

class RejectionPolicy {
 public:
  RejectionPolicy(SeriesResult& result, std::function<void(const Rejection&)> told, bool strict)
      : result_(result), told_(std::move(told)), strict_(strict) {}

  // A row of file at line turned away for reason (column empty: the row as
  // a whole). False when it ends the run, with the one-line message why.
  bool reject(FileCounts& counts, const std::string& file, std::size_t line, std::string column, std::string reason,
              const QuoteSpan& quote, std::string& message);
  // Whether used cases still go into the summaries.
  bool summing() const { return !strict_ || result_.rejected == 0; }

 private:
  void count_by_reason(const std::string& column, const std::string& reason);

  SeriesResult& result_;
  std::function<void(const Rejection&)> told_;
  bool strict_;
};

// "lines 4-54 read as one cell: a quote opened on line 4 closes on line 54".
std::string swallowed_lines(const QuoteSpan& quote);

}  // namespace voran::series

// series_run: a series from its files to its figures. Reads every file's
// header first (its schema: the seven reading columns by name or by the
// table's own names for them, any case and order, none twice; other columns
// kept for grouping), then each file's rows: takes every row as the
// calculator would, lists the rows it cannot take with file, line, column
// and reason (rejection_policy), and builds the summary of all cases and of
// each group of each grouping column. A file is cut into blocks that worker
// threads parse and take while it is read; the cases are summed in row
// order.
//
// With outcome columns in a header (or a target on the command line) each
// row of that file also brings its outcome cells, and every summary has its
// outcome figures beside it. Whether the run makes an outcome analysis is
// known from the headers, before the first case.
//
// With --compare, a ComparisonCollector is fed the compared column's cases.
//
// Needs: input (table_reader, table_schema, csv_source), case_batches,
// comparison_collector, rejection_policy, core (series_case, summary,
// outcome_row, outcome_summary).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "series/input/column_names.h"
#include "series/core/comparisons.h"
#include "series/core/outcome_row.h"
#include "series/core/outcome_summary.h"
#include "series/core/series_case.h"
#include "series/core/summary.h"
#include "series/input/text_encoding.h"

namespace voran::series {

struct SeriesOptions {
  std::vector<std::string> files;     // "-" is standard input
  // The files already opened by the caller, one per name of `files` in its
  // order, read from instead of opening them here; empty: opened here.
  std::vector<std::FILE*> opened;
  std::vector<std::string> group_by;  // column names, each a grouping of its own
  // --compare: the grouping (an index into group_by) whose groups are
  // tested against each other, and before against after.
  std::optional<std::size_t> compare;
  // More groups than this in one grouping is an input error: a column of
  // patient numbers gives a summary for each and every row.
  std::size_t max_groups = 1000;
  bool strict = false;                // a rejected row is an error
  Encoding encoding = Encoding::automatic;
  std::optional<char> separator;      // ',', ';' or '\t'; found from each header line when not given
  ColumnNames columns;                // the table's own names for the columns read
  // Threads that parse and take the rows beside the one that reads the
  // file; 0 does it all on the reading thread, -1 one thread a core. The
  // figures are the same whatever the number.
  int workers = -1;
  SummaryOptions summary;
  OutcomeSettings outcome;
};

struct Rejection {
  std::string file;
  std::size_t line = 0;
  std::string column;  // empty when the row as a whole is wrong
  std::string reason;
};

// The rejected rows of one column and one kind of reason (the reason without
// the cell text after its ':').
struct RejectionCount {
  std::string column;
  std::string reason;
  std::size_t rows = 0;
};

// The rejected rows a result lists; the rest are counted only (every one is
// still told to the listener as it is met).
inline constexpr std::size_t max_listed_rejections = 1000;

struct FileCounts {
  std::string file;
  std::size_t read = 0;
  std::size_t used = 0;
  std::size_t rejected = 0;
};

struct GroupSummary {
  std::string column;  // the grouping column as the user named it
  std::string value;   // the cell text shared by the group's rows
  Summary summary;
  OutcomeSummary outcome;
};

struct SeriesResult {
  std::vector<FileCounts> files;
  std::size_t read = 0;
  std::size_t used = 0;
  std::size_t rejected = 0;
  std::vector<Rejection> rejections;  // in the order met, the first max_listed_rejections
  bool rejections_cut = false;        // more rows were rejected than are listed
  std::vector<RejectionCount> rejections_by_reason;  // in the order first met
  Summary all;
  std::vector<GroupSummary> groups;   // by grouping column as given, then by value
  // Whether an outcome analysis was made: a file had outcome columns (the
  // eye alone counts only with mirroring) or a target was given.
  bool outcome = false;
  OutcomeSettings outcome_settings;
  OutcomeSummary all_outcome;
  std::optional<Comparisons> comparisons;  // with --compare
};

// What the run tells as it goes; every member may be left empty.
struct SeriesListener {
  // Every header is read, before the first case: whether the run makes an
  // outcome analysis (so a case table has the outcome columns whatever the
  // order of the files).
  std::function<void(bool outcome)> headers_read;
  std::function<void(const Rejection&)> rejected;
  // A used case with its file and line, in row order.
  std::function<void(const std::string& file, std::size_t line, const SeriesCase&)> used;
  // Bytes read so far of all files, and the total (0 when the size of any
  // file is unknown). A file still growing may give more than the total.
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// Group values are shown whole up to this many bytes.
inline constexpr std::size_t max_shown_value = 1024;

// A group value as the reports show it: whole, or cut to max_shown_value
// bytes (at a character's start) with its full length said.
std::string shown_value(const std::string& value);

enum class SeriesStatus { ok = 0, rejected_rows = 1, input_error = 2 };

// Runs the series. On input_error, message holds a one-line message naming
// the file; on rejected_rows (strict), the rejections are listed but the
// summary is left empty.
SeriesStatus run_series(const SeriesOptions& options, SeriesResult& result, std::string& message,
                        const SeriesListener& listener = {});

}  // namespace voran::series

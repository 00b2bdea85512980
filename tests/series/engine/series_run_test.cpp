// A series from its files: each reason a row is turned away, with its line
// and column; the CSV forms a table may come in (quoted fields, CRLF, a
// byte-order mark, lines inside quotes, any column order and case); the
// files that give no series at all; a rejected row over lines; every header
// before the first case; groups; strict mode.
#include "series/engine/series_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "series/render/cases_writer.h"
#include "series/input/csv_source.h"
#include "series/render/json_report.h"

namespace voran::series {
namespace {

namespace fs = std::filesystem;

const std::string header = "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\n";
const std::string good_row = "42.5,10,43.5,43.0,15,43.25,120\n";

class SeriesRun : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("series_run_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }

  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  SeriesStatus run(const std::vector<std::string>& files, SeriesResult& result, std::string& message,
                   SeriesOptions options = {}) {
    options.files = files;
    return run_series(options, result, message);
  }
};

struct BadRow {
  const char* name;
  std::string row;  // after the header, on line 2
  const char* column;
  std::string reason;
};

TEST_F(SeriesRun, EachRejectedRowIsListedWithLineColumnAndReason) {
  const BadRow rows[] = {
      {"K below range", "29.9,10,43.5,43.0,15,43.25,120\n", "pre_k1", "K out of range (30, 60): 29.9"},
      {"K at the upper bound", "42.5,10,43.5,43.0,15,60,120\n", "post_k2", "K out of range (30, 60): 60"},
      {"letters", "42.5,10,43.5,4x,15,43.25,120\n", "post_k1", "not a number: \"4x\""},
      {"empty cell", "42.5,,43.5,43.0,15,43.25,120\n", "pre_axis1", "missing value"},
      {"short row", "42.5,10,43.5\n", "", "wrong number of fields"},
      {"long row", "42.5,10,43.5,43.0,15,43.25,120,9\n", "", "wrong number of fields"},
      {"beyond single precision", "42.5,10,43.5,43.0,15,43.25,1E42\n", "wound", "not a number: \"1E42\""},
      // The editor refuses "1E42" on the way, so the longer text can never be typed.
      {"exponent that wraps", "42.5,10,43.5,43.0,15,43.25,1E4294967296\n", "wound",
       "not a number: \"1E4294967296\""},
      {"a comma inside quotes", "\"42,5\",10,43.5,43.0,15,43.25,120\n", "pre_k1", "not a number: \"42,5\""},
      {"a space inside a reading", "42.5,1 0,43.5,43.0,15,43.25,120\n", "pre_axis1", "not a number: \"1 0\""},
      {"first bad cell in form order", "42.5,x,29,43.0,15,43.25,120\n", "pre_axis1", "not a number: \"x\""},
      {"a stray quote", "42.5,1\"0,43.5,43.0,15,43.25,120\n", "", stray_quote_flaw},
      {"text after a closing quote", "42.5,\"10\" x,43.5,43.0,15,43.25,120\n", "", after_quote_flaw},
  };
  for (const BadRow& bad : rows) {
    SCOPED_TRACE(bad.name);
    const std::string file = write("bad.csv", header + good_row + bad.row + good_row);
    SeriesResult result;
    std::string message;
    ASSERT_EQ(run({file}, result, message), SeriesStatus::ok) << message;
    EXPECT_EQ(result.read, 3u);
    EXPECT_EQ(result.used, 2u);
    EXPECT_EQ(result.rejected, 1u);
    ASSERT_EQ(result.rejections.size(), 1u);
    const Rejection& r = result.rejections[0];
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.line, 3u);
    EXPECT_EQ(r.column, bad.column);
    EXPECT_EQ(r.reason, bad.reason);
    EXPECT_EQ(result.all.n, 2u);
  }
}

struct GoodForm {
  const char* name;
  std::string content;
  std::size_t used;
  std::vector<std::size_t> rejected_lines;
};

TEST_F(SeriesRun, TablesInEveryCsvFormAreRead) {
  const GoodForm forms[] = {
      {"quoted fields", header + "\"42.5\",\"10\",43.5,43.0,15,43.25,\"120\"\n", 1, {}},
      {"CRLF line ends", "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\r\n" + std::string("42.5,10,43.5,43.0,15,43.25,120\r\n") +
                             "4x,10,43.5,43.0,15,43.25,120\r\n", 1, {3}},
      {"bare CR line ends", "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\r" + std::string("42.5,10,43.5,43.0,15,43.25,120\r") +
                                "4x,10,43.5,43.0,15,43.25,120\r", 1, {3}},
      {"byte-order mark", "\xEF\xBB\xBF" + header + good_row, 1, {}},
      {"no line end at the end", header + "42.5,10,43.5,43.0,15,43.25,120", 1, {}},
      {"columns in any order and case, others kept",
       "Wound,note,POST_K2,post_axis1,post_k1,pre_k2,Pre_Axis1,pre_k1\n120,\"two\nlines\",43.25,15,43.0,43.5,10,42.5\n"
       "120,x,43.25,15,43.0,43.5,10,29\n",
       1, {4}},
      {"empty lines between rows", header + "\n" + good_row + "\n\n4x,10,43.5,43.0,15,43.25,120\n", 1, {6}},
  };
  for (const GoodForm& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string file = write("form.csv", form.content);
    SeriesResult result;
    std::string message;
    ASSERT_EQ(run({file}, result, message), SeriesStatus::ok) << message;
    EXPECT_EQ(result.used, form.used);
    ASSERT_EQ(result.rejections.size(), form.rejected_lines.size());
    for (std::size_t i = 0; i < form.rejected_lines.size(); ++i)
      EXPECT_EQ(result.rejections[i].line, form.rejected_lines[i]);
  }
}

TEST_F(SeriesRun, FilesThatGiveNoSeriesStopWithAOneLineMessage) {
  struct Case {
    const char* name;
    std::string content;
    std::string message;  // after "<file>"
  };
  const Case cases[] = {
      {"empty file", "", ": empty file"},
      {"only a byte-order mark", "\xEF\xBB\xBF", ": empty file"},
      {"header only", header, ": no usable case"},
      {"no row usable", header + "4x,10,43.5,43.0,15,43.25,120\n", ": no usable case"},
      {"missing column", "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2\n42.5,10,43.5,43.0,15,43.25\n",
       ": no column \"wound\" (the header holds: pre_k1, pre_axis1, pre_k2, post_k1, post_axis1, post_k2)"},
      // Not two cases summed as if they were all: the rest of the file is in the open quote.
      {"quote never closed", "incision," + header + "nasal," + good_row + "nasal," + good_row + "\"temporal," +
                                 good_row + "nasal," + good_row + "nasal," + good_row,
       ":4: quote opened here is never closed"},
      {"header with a stray quote", "pre_k1\"," + header + good_row, ":1: " + std::string(stray_quote_flaw)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write("none.csv", c.content);
    SeriesResult result;
    std::string message;
    EXPECT_EQ(run({file}, result, message), SeriesStatus::input_error);
    EXPECT_EQ(message, file + c.message);
  }
  SeriesResult result;
  std::string message;
  const std::string missing = (folder / "absent.csv").string();
  EXPECT_EQ(run({missing}, result, message), SeriesStatus::input_error);
  EXPECT_EQ(message, missing + ": No such file or directory");
  EXPECT_EQ(run({folder.string()}, result, message), SeriesStatus::input_error);
  EXPECT_EQ(message, folder.string() + ": is a folder");
}

// A rejected row with a cell over lines ends the run: the lines a quote
// opened by mistake swallowed would be lost unseen. (A row over lines that
// is taken is a row like any other: TablesInEveryCsvFormAreRead.)
TEST_F(SeriesRun, ARejectedRowOverLinesEndsTheRun) {
  struct Case {
    const char* name;
    std::string rows;  // after the header, from line 2
    std::string message;  // after "<file>: "
  };
  const Case cases[] = {
      {"text after the quote that closed it", good_row + "42.5,10,43.5,43.0,15,43.25,\"120\n" + good_row +
                                                  "42.5,10,43.5,43.0,15,43.25,\"120\" \n" + good_row,
       "lines 3-5 read as one cell: a quote opened on line 3 closes on line 5"},
      {"wrong number of fields", "\"42.5\n\",10\n" + good_row, "lines 2-3 read as one cell: a quote opened on line 2 "
                                                                  "closes on line 3"},
      {"a reading that is no number", "\"4\n2\",10,43.5,43.0,15,43.25,120\n" + good_row,
       "lines 2-3 read as one cell: a quote opened on line 2 closes on line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write("lines.csv", header + c.rows);
    SeriesResult result;
    std::string message;
    EXPECT_EQ(run({file}, result, message), SeriesStatus::input_error);
    EXPECT_EQ(message, file + ": " + c.message);
  }
}

// Every header is read before the first case: the run says whether it makes
// an outcome analysis before it hands over any case, whichever file has the
// outcome columns.
TEST_F(SeriesRun, HeadersAreReadBeforeTheFirstCase) {
  const std::string plain = write("plain.csv", header + good_row);
  const std::string outcome = write("outcome.csv", header.substr(0, header.size() - 1) + ",post_mr_sphere\n" +
                                                       good_row.substr(0, good_row.size() - 1) + ",-1\n");
  SeriesOptions options;
  options.files = {plain, outcome};
  std::vector<std::string> told;
  SeriesListener listener;
  listener.headers_read = [&](bool analysis) { told.push_back(analysis ? "outcome" : "none"); };
  listener.used = [&](const std::string& file, std::size_t, const SeriesCase& c) {
    told.push_back(file + (c.outcome.analysed ? " analysed" : ""));
  };
  SeriesResult result;
  std::string message;
  ASSERT_EQ(run_series(options, result, message, listener), SeriesStatus::ok) << message;
  EXPECT_EQ(told, (std::vector<std::string>{"outcome", plain, outcome + " analysed"}));
  // A file that cannot be read is met before any row of the files before it.
  options.files = {plain, (folder / "absent.csv").string()};
  told.clear();
  EXPECT_EQ(run_series(options, result, message, listener), SeriesStatus::input_error);
  EXPECT_TRUE(told.empty());
  options.files = {"-", "-"};
  EXPECT_EQ(run_series(options, result, message, listener), SeriesStatus::input_error);
  EXPECT_EQ(message, "-: standard input is named more than once");
}

TEST_F(SeriesRun, GroupsAreSummarisedPerColumnAndValue) {
  const std::string file = write("groups.csv",
                                 "surgeon,site," + header.substr(0, header.size() - 1) + "\n"
                                 "B,temporal,42.5,10,43.5,43.0,15,43.25,120\n"
                                 "A,temporal,43,90,44,43.5,80,43.75,100\n"
                                 "A,superior,42.5,10,43.5,43.0,15,43.25,120\n");
  const std::string second = write("second.csv", "SITE,surgeon," + header + "superior,B,44,0,43,44,0,43,90\n");
  SeriesOptions options;
  options.group_by = {"surgeon", "site"};
  SeriesResult result;
  std::string message;
  ASSERT_EQ(run({file, second}, result, message, options), SeriesStatus::ok) << message;
  EXPECT_EQ(result.all.n, 4u);
  ASSERT_EQ(result.groups.size(), 4u);
  const std::pair<const char*, std::size_t> want[] = {{"A", 2}, {"B", 2}, {"superior", 2}, {"temporal", 2}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(result.groups[i].column, i < 2 ? "surgeon" : "site");
    EXPECT_EQ(result.groups[i].value, want[i].first);
    EXPECT_EQ(result.groups[i].summary.n, want[i].second);
  }
  ASSERT_EQ(result.files.size(), 2u);
  EXPECT_EQ(result.files[1].used, 1u);

  options.group_by = {"eye"};
  EXPECT_EQ(run({file}, result, message, options), SeriesStatus::input_error);
  EXPECT_EQ(message, file + ": no column \"eye\" to group by");
}

TEST_F(SeriesRun, StrictModeMakesARejectedRowAnError) {
  const std::string file = write("strict.csv", header + good_row + "4x,10,43.5,43.0,15,43.25,120\n" + good_row);
  SeriesOptions options;
  options.strict = true;
  SeriesResult result;
  std::string message;
  EXPECT_EQ(run({file}, result, message, options), SeriesStatus::rejected_rows);
  EXPECT_EQ(result.rejected, 1u);
  EXPECT_EQ(result.all.n, 0u);  // no summary
  const std::string clean = write("clean.csv", header + good_row);
  EXPECT_EQ(run({clean}, result, message, options), SeriesStatus::ok);
  EXPECT_EQ(result.all.n, 1u);
}

// Keratometers print Ks to 0.25 D, so many cases sit exactly on a limit of
// the cumulative shares; a magnitude worked out from its double-angle vector
// may come out a hair above it, and such a case still counts as within it.
TEST_F(SeriesRun, ACaseOnALimitCountsWithinIt) {
  std::string table = header;
  for (int axis = 0; axis < 180; ++axis) {
    const std::string a = std::to_string(axis);
    table += "42.00," + a + ",42.75,42.00," + a + ",42.75,90\n";
  }
  SeriesResult result;
  std::string message;
  ASSERT_EQ(run({write("limits.csv", table)}, result, message), SeriesStatus::ok) << message;
  ASSERT_EQ(result.all.n, 180u);
  ASSERT_EQ(cumulative_limits[2], 0.75);
  for (const VectorSummary* s : {&result.all.pre, &result.all.post}) {
    EXPECT_EQ(s->cumulative_percent[1], 0);  // 0.50 D: none
    EXPECT_EQ(s->cumulative_percent[2], 100);
  }
  EXPECT_EQ(result.all.sia.cumulative_percent[0], 100);  // no change at all
}

// Every rejected row is told as it is met, but a result lists only the first
// thousand, with counts by column and reason and a flag that the list is cut.
TEST_F(SeriesRun, RejectedRowsAreCountedButListedOnlyUpToALimit) {
  std::string table = header + good_row;
  for (int i = 0; i < 1500; ++i) table += i % 3 == 0 ? "4.25,10,4.35,43.0,15,43.25,120\n" : "42.5,x,43.5,43.0,15,43.25,120\n";
  table += "42.5,10\n";
  SeriesOptions options;
  options.files = {write("rejected.csv", table)};
  std::size_t told = 0;
  SeriesListener listener;
  listener.rejected = [&](const Rejection&) { ++told; };
  SeriesResult result;
  std::string message;
  ASSERT_EQ(run_series(options, result, message, listener), SeriesStatus::ok) << message;
  EXPECT_EQ(told, 1501u);
  EXPECT_EQ(result.rejected, 1501u);
  EXPECT_EQ(result.rejections.size(), max_listed_rejections);
  EXPECT_TRUE(result.rejections_cut);
  EXPECT_EQ(result.rejections.back().line, 1002u);
  ASSERT_EQ(result.rejections_by_reason.size(), 3u);
  const std::tuple<std::string, std::string, std::size_t> counts[] = {
      {"pre_k1", "K out of range (30, 60)", 500}, {"pre_axis1", "not a number", 1000}, {"", "wrong number of fields", 1}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(result.rejections_by_reason[i].column, std::get<0>(counts[i]));
    EXPECT_EQ(result.rejections_by_reason[i].reason, std::get<1>(counts[i]));
    EXPECT_EQ(result.rejections_by_reason[i].rows, std::get<2>(counts[i]));
  }
  const std::string json = json_report(result);
  EXPECT_NE(json.find("\"rejected_rows_cut\": true,"), std::string::npos);
  EXPECT_NE(json.find("{\"column\": \"pre_axis1\", \"reason\": \"not a number\", \"rows\": 1000}"), std::string::npos);
}

// A group value of any length is summed whole, but shown cut with its length.
TEST_F(SeriesRun, LongGroupValuesAreShownCutWithTheirLength) {
  const std::string long_value = std::string(1023, 'a') + "\xC3\xA9" + std::string(500, 'b');
  SeriesOptions options;
  options.group_by = {"note"};
  SeriesResult result;
  std::string message;
  ASSERT_EQ(run({write("long.csv", "note," + header + long_value + "," + good_row + "short," + good_row)}, result,
                message, options),
            SeriesStatus::ok)
      << message;
  ASSERT_EQ(result.groups.size(), 2u);
  EXPECT_EQ(result.groups[0].value, long_value);
  // The cut does not split the two bytes of the é.
  EXPECT_EQ(shown_value(long_value), std::string(1023, 'a') + "\xE2\x80\xA6 (1525 bytes)");
  EXPECT_EQ(shown_value("short"), "short");
  EXPECT_NE(json_report(result).find("\"group\": \"" + shown_value(long_value) + "\""), std::string::npos);
}

// A long table with the row kinds that matter where a file is cut into
// blocks: bad rows, empty lines, CRLF and bare CR line ends, a last line
// without its end;
// `quote_at` puts a quoted cell holding a line end on that row.
std::string long_table(const std::string& header_line, int rows, int quote_at) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> k(38000, 50000), axis(0, 179), wound(0, 359), pick(0, 99);
  std::string table = header_line;
  for (int i = 0; i < rows; ++i) {
    char row[160];
    std::snprintf(row, sizeof row, "%c,%.3f,%d,%.3f,%.3f,%d,%.3f,%d", "ABC"[i % 3], k(random) / 1000.0, axis(random),
                  k(random) / 1000.0, k(random) / 1000.0, axis(random), k(random) / 1000.0, wound(random));
    const int roll = pick(random);
    table += i == quote_at ? "\"two\nlines\",42.5,10,43.5,43.0,15,43.25,120" : roll == 0 ? "A,4x,10,43.5,43.0,15,43.25,120"
             : roll == 1                                                     ? "B,42"
                                                                            : row;
    table += roll == 2 ? "\r\n" : roll == 3 ? "\n\n" : roll == 4 ? "\r" : "\n";
  }
  table.pop_back();  // the last line ends without a line end
  return table;
}

struct Output {
  std::string json, cases;
};

Output run_with(const std::string& file, int workers) {
  SeriesOptions options;
  options.files = {file};
  options.group_by = {"surgeon"};
  options.summary.polygon = true;
  options.workers = workers;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&text, &size);
  SeriesResult result;
  std::string message;
  {
    CasesWriter writer(memory);
    SeriesListener listener;
    listener.used = [&](const std::string& f, std::size_t line, const SeriesCase& c) { writer.write(f, line, c); };
    EXPECT_EQ(run_series(options, result, message, listener), SeriesStatus::ok) << message;
    EXPECT_TRUE(writer.finish());
  }
  std::fclose(memory);
  Output out{json_report(result), std::string(text, size)};
  std::free(text);
  EXPECT_GT(result.rejected, 400u);
  return out;
}

// Rows are taken on worker threads in batches; the cases are summed in row
// order whatever the number of workers, so the figures, the listed rows and
// the per-case output are the same, byte for byte, as when the reading thread
// takes every row itself.
TEST_F(SeriesRun, WorkersChangeNoFigure) {
  const std::string file = write("many.csv", long_table("surgeon," + header, 30000, -1));
  const Output alone = run_with(file, 0);
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    const Output threaded = run_with(file, workers);
    EXPECT_TRUE(threaded.json == alone.json);
    EXPECT_TRUE(threaded.cases == alone.cases);
  }
}

// A file is cut into blocks that are parsed apart until the first quote;
// from there one parser reads the rest. A quote in the header sends the whole
// file through one parser: the records, their lines and every figure are the
// same either way.
TEST_F(SeriesRun, BlocksParsedApartGiveWhatOneParserGives) {
  for (int quote_at : {-1, 20000}) {
    SCOPED_TRACE(quote_at);
    const std::string file = folder / "blocks.csv";
    write("blocks.csv", long_table("\"surgeon\"," + header, 30000, quote_at));
    const Output one_parser = run_with(file, 2);
    write("blocks.csv", long_table("surgeon," + header, 30000, quote_at));
    const Output blocks = run_with(file, 2);
    EXPECT_TRUE(blocks.json == one_parser.json);
    EXPECT_TRUE(blocks.cases == one_parser.cases);
  }
}

}  // namespace
}  // namespace voran::series

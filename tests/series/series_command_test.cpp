// voran-series as a program: what goes to standard output and standard
// error, and the exit status, for a clean run, rejected rows, --strict,
// unusable input and a bad command line; the progress bar only on a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "series/series_program.h"

namespace voran::series {
namespace {

const std::string header = "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\n";
const std::string good_row = "42.5,10,43.5,43.0,15,43.25,120\n";

namespace fs = std::filesystem;

using SeriesCommand = SeriesProgram;

TEST_F(SeriesCommand, RejectedRowsAreListedAndTheSummaryGoesOn) {
  const std::string file = write("series.csv", header + good_row + "29.9,10,43.5,43.0,15,43.25,120\n" + good_row);
  EXPECT_EQ(run("'" + file + "'"), 0);
  EXPECT_EQ(err, file + ":3: pre_k1: K out of range (30, 60): 29.9\n");
  EXPECT_EQ(out.rfind("3 rows read, 2 used, 1 rejected\n", 0), 0u) << out;
  EXPECT_NE(out.find("Centroid SIA"), std::string::npos) << out;

  EXPECT_EQ(run("--strict '" + file + "'"), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, file + ":3: pre_k1: K out of range (30, 60): 29.9\nvoran-series: 1 of 3 rows rejected (--strict)\n");

  // JSON on standard output alone.
  EXPECT_EQ(run("--json - '" + file + "'"), 0);
  EXPECT_EQ(out.rfind("{\n  \"format\": \"voran-series\",\n  \"version\": 2,", 0), 0u) << out;
  EXPECT_EQ(out.find("rows read"), std::string::npos);
}

TEST_F(SeriesCommand, UnusableInputAndBadCommandLinesEndWithStatusTwo) {
  const std::string missing = (folder / "absent.csv").string();
  EXPECT_EQ(run("'" + missing + "'"), 2);
  EXPECT_EQ(err, "voran-series: " + missing + ": No such file or directory\n");
  EXPECT_EQ(out, "");
  const std::string no_wound = write("no_wound.csv", "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2\n1,2,3,4,5,6\n");
  EXPECT_EQ(run("'" + no_wound + "'"), 2);
  EXPECT_EQ(err, "voran-series: " + no_wound +
                     ": no column \"wound\" (the header holds: pre_k1, pre_axis1, pre_k2, post_k1, post_axis1, post_k2)\n");

  for (const char* arguments : {"--fast x.csv", "--json", "--paper a5 x.csv"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(run(arguments), 2);
    EXPECT_NE(err.find("Usage: voran-series"), std::string::npos) << err;
  }
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(out.find("--group-by"), std::string::npos);
}

// An output never harms an input: one naming an input, by any spelling or
// link, is refused before anything is read or written; outputs of a run that
// fails are not put in place; standard output is one output at most.
TEST_F(SeriesCommand, OutputsNeverHarmInputs) {
  const std::string table = header + good_row + good_row;
  const std::string log = write("log.csv", table);
  fs::create_directory(folder / "sub");
  fs::create_hard_link(log, folder / "hard.csv");
  struct Refused {
    std::string arguments;
    std::string message;
  };
  const std::string other = (folder / "sub" / ".." / "log.csv").string();
  const std::string hard = (folder / "hard.csv").string();
  const Refused refused[] = {
      {"--cases '" + log + "' '" + log + "'", "--cases " + log + " would overwrite the input " + log},
      {"--json '" + other + "' '" + log + "'", "--json " + other + " would overwrite the input " + log},
      {"--cases '" + hard + "' '" + log + "'", "--cases " + hard + " would overwrite the input " + log},
      {"--json - --cases - '" + log + "'", "--json - and --cases - would both write to standard output"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.arguments);
    EXPECT_EQ(run(r.arguments), 2);
    EXPECT_EQ(err, "voran-series: " + r.message + "\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(read(log), table);
  }
  // Appending the summary to the input it is reading.
  const std::string appended = "'" + program() + "' '" + log + "' >>'" + log + "' 2>'" + (folder / "err").string() + "'";
  EXPECT_NE(std::system(appended.c_str()), 0);
  EXPECT_EQ(read(folder / "err"), "voran-series: standard output would overwrite the input " + log + "\n");
  EXPECT_EQ(read(log), table);

  // A run that fails leaves the old outputs as they were, and no temporary file.
  const std::string cases = write("cases.csv", "old cases\n");
  const std::string no_wound = write("no_wound.csv", "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2\n1,2,3,4,5,6\n");
  EXPECT_EQ(run("--cases '" + cases + "' --json '" + (folder / "new.json").string() + "' '" + no_wound + "'"), 2);
  EXPECT_EQ(read(cases), "old cases\n");
  EXPECT_FALSE(fs::exists(folder / "new.json"));
  EXPECT_EQ(run("--cases '" + cases + "' '" + log + "'"), 0);
  EXPECT_EQ(read(cases).rfind("file,line,", 0), 0u);
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) entries += entry.path().extension() == ".part";
  EXPECT_EQ(entries, 0u);
}

// A write that fails on standard output is an error, not a success.
TEST_F(SeriesCommand, AFullStandardOutputIsAnError) {
  const std::string file = write("series.csv", header + good_row);
  for (const char* to : {"", "--json - ", "--cases - "}) {
    SCOPED_TRACE(to);
    const std::string line = "'" + program() + "' " + to + "'" + file + "' >/dev/full 2>'" + (folder / "err").string() + "'";
    const int status = std::system(line.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_EQ(read(folder / "err"), "voran-series: standard output: No space left on device\n");
  }
}

// A picture that cannot be written, or would be an input, is reported; the
// other pictures and the summary are still made, and the status is 2.
TEST_F(SeriesCommand, APictureThatCannotBeWrittenLeavesTheOthers) {
  const fs::path pictures = folder / "pictures";
  fs::create_directories(pictures / "all-sia.svg");  // a folder where a picture goes
  const std::string input = (pictures / "all-preop.png").string();
  std::ofstream(input, std::ios::binary) << header + good_row + good_row;
  EXPECT_EQ(run("--plot '" + pictures.string() + "' '" + input + "'"), 2);
  EXPECT_EQ(err, "voran-series: cannot write " + input + ": it is the input " + input + "\n" +
                     "voran-series: cannot write " + (pictures / "all-sia.svg").string() + ": Is a directory\n");
  EXPECT_EQ(out.rfind("2 rows read, 2 used, 0 rejected\n", 0), 0u) << out;
  EXPECT_EQ(read(input), header + good_row + good_row);
  EXPECT_TRUE(fs::is_regular_file(pictures / "all-sia.png"));
  EXPECT_TRUE(fs::is_regular_file(pictures / "all-sia-cumulative.svg"));
}

// Without FILE the calculator's case log is read, where the calculator
// keeps it; when there is none yet, one line says where it was looked for.
TEST_F(SeriesCommand, WithoutFilesTheCaseLogIsRead) {
  const std::string log = (folder / "data" / "voran" / "cases.csv").string();
  const std::string env = "XDG_DATA_HOME='" + (folder / "data").string() + "' ";
  const std::string line = env + "'" + program() + "' >'" + (folder / "out").string() + "' 2>'" +
                           (folder / "err").string() + "'";
  int status = std::system(line.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(read(folder / "err"), "voran-series: no case log at " + log +
                                      ": report cases in the calculator (voran) to start one, or name CSV files\n");
  fs::create_directories(folder / "data" / "voran");
  write("data/voran/cases.csv", header + good_row + good_row);
  status = std::system(line.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0) << read(folder / "err");
  EXPECT_EQ(read(folder / "out").rfind("2 rows read, 2 used, 0 rejected\n", 0), 0u) << read(folder / "out");
}

// A progress bar for input of a few megabytes, drawn only when standard error
// is a terminal (here a pseudo-terminal made by script(1)).
TEST_F(SeriesCommand, AProgressBarOnlyOnATerminal) {
  std::string table = header;
  while (table.size() < (6u << 20)) table += good_row;
  const std::string file = write("big.csv", table);
  EXPECT_EQ(run("--json /dev/null '" + file + "'"), 0);
  EXPECT_EQ(err, "");

  const std::string typescript = (folder / "typescript").string();
  const std::string command = "'" + program() + "' --json /dev/null '" + file + "' >/dev/null";
  const std::string line = "script -qec \"" + command + "\" '" + typescript + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0);
  const std::string screen = read(typescript);
  EXPECT_NE(screen.find("] 100%"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\r["), std::string::npos) << screen;

  // Beside an input of unknown size (standard input) there is no bar, whose
  // end would be unknown: it once went past 100 % and ended the program.
  const std::string with_pipe = "'" + program() + "' --json /dev/null '" + file + "' - <'" + file + "' >/dev/null";
  const std::string piped = "script -qec \"" + with_pipe + "\" '" + typescript + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(piped.c_str()), 0);
  EXPECT_EQ(read(typescript).find("\r["), std::string::npos) << read(typescript);
}

}  // namespace
}  // namespace voran::series

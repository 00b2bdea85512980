// voran-series as a program: what goes to standard output and standard
// error, and the exit status, for a clean run, rejected rows, --strict,
// unusable input and a bad command line; outputs all written or none; the
// progress bar only on a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
  // Every number an option takes is checked by the parser, in one line.
  struct Refused {
    const char* arguments;
    const char* line;
  };
  for (const Refused& r : {
           Refused{"--max-groups 0", "--max-groups: not a whole number of 1 or more: 0"},
           Refused{"--max-groups 99999999999999999999999",
                   "--max-groups: too large: 99999999999999999999999 (at most 18446744073709551615)"},
           Refused{"--plot-groups -1", "--plot-groups: not a whole number of 0 or more: -1"},
           Refused{"--plot-groups 1.5", "--plot-groups: not a whole number of 0 or more: 1.5"},
           Refused{"--vertex nan", "--vertex: not a number from 0 to 20 mm: nan"},
           Refused{"--vertex 0x10", "--vertex: not a number from 0 to 20 mm: 0x10"},
           Refused{"--vertex 20.5", "--vertex: not a number from 0 to 20 mm: 20.5"},
           Refused{"--target 1e300@0", "--target: not an astigmatism C@A with C from -15 to 15 D: 1e300@0"},
       }) {
    SCOPED_TRACE(r.arguments);
    EXPECT_EQ(run(std::string(r.arguments) + " x.csv"), 2);
    EXPECT_EQ(err.substr(0, err.find('\n')), std::string("voran-series: ") + r.line);
  }
  // A mapping file that cannot be read is one line too.
  for (const std::string& columns : {folder.string(), std::string("/proc/self/mem")}) {
    SCOPED_TRACE(columns);
    EXPECT_EQ(run("--columns '" + columns + "' x.csv"), 2);
    EXPECT_EQ(err, "voran-series: " + columns + ": " + (columns == folder.string() ? "Is a directory" : "Input/output error") + "\n");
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
  std::size_t hidden = 0;
  for (const auto& entry : fs::directory_iterator(folder)) hidden += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(hidden, 0u) << "a temporary file left behind";
}

// What a file is: its bytes, its inode and its time of change. A file put
// back whole has all three of before.
struct FileState {
  std::string bytes;
  ino_t inode = 0;
  std::int64_t changed_ns = -1;  // -1: no such file
  bool operator==(const FileState&) const = default;
};

FileState state_of(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  std::string bytes;
  if (S_ISREG(info.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A folder's time changes with the temporary files made in it: only its
  // inode counts.
  if (S_ISDIR(info.st_mode)) return {bytes, info.st_ino, 0};
  return {bytes, info.st_ino, info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

// Each fault of a run, and what it leaves: its status, its one line on
// standard error, every file of the folder as it was (down to its inode)
// unless the case says it changes. Run in the folder, by the shell, with
// the case's own redirections.
TEST_F(SeriesCommand, AFaultyRunLeavesEveryFileAsItWas) {
  const std::string table = header + good_row + good_row;
  struct Case {
    std::string command;  // after the program; its redirections included
    int status;
    std::string error;    // the whole of standard error
    std::vector<std::string> changed = {};
    std::string first_changed_begins = {};  // what the first of `changed` then begins with
  };
  const std::string vs = "voran-series: ";
  const Case cases[] = {
      // Standard input's file is an input like any other.
      {"- --json in.csv <in.csv 2>err", 2, vs + "--json in.csv would overwrite the input - (standard input)\n"},
      {"- --cases in.csv <in.csv 2>err", 2, vs + "--cases in.csv would overwrite the input - (standard input)\n"},
      {"- <in.csv >>in.csv 2>err", 2, vs + "standard output would overwrite the input - (standard input)\n"},
      {"in.csv >>in.csv 2>err", 2, vs + "standard output would overwrite the input in.csv\n"},
      // An output that fails, at the end or from the start, puts nothing in place.
      {"in.csv --cases c.csv --json /dev/full >out 2>err", 2, vs + "/dev/full: No space left on device\n"},
      {"in.csv --json j.json --report /nonexist/r.pdf >out 2>err", 2, vs + "/nonexist/r.pdf: No such file or directory\n"},
      {"in.csv --json j.json >&- 2>err", 2, vs + "standard output: Bad file descriptor\n"},
      {"in.csv --json j.json >/dev/full 2>err", 2, vs + "standard output: No space left on device\n"},
      {"--json j.json --cases - in.csv >/dev/full 2>err", 2, vs + "standard output: No space left on device\n"},
      // So does an input that fails, or a picture.
      {"--cases c.csv --json j.json in.csv absent.csv >out 2>err", 2, vs + "absent.csv: No such file or directory\n"},
      {"--cases c.csv --json j.json in.csv sub >out 2>err", 2, vs + "sub: is a folder\n"},
      {"--strict --cases c.csv q.csv >out 2>err", 1, "q.csv:3: pre_k1: K out of range (30, 60): 29.9\n"
                                                  "voran-series: 1 of 3 rows rejected (--strict)\n"},
      {"--strict --plot new/pics q.csv >out 2>err", 1, "q.csv:3: pre_k1: K out of range (30, 60): 29.9\n"
                                                     "voran-series: 1 of 3 rows rejected (--strict)\n"},
      {"--json j.json --plot pics in.csv >out 2>err", 2, vs + "cannot write pics/all-sia.svg: Is a directory\n"},
      {"--json j.json --plot pics pics/all-preop.png >out 2>err", 2,
       vs + "--plot pics/all-preop.png would overwrite the input pics/all-preop.png\n"},
      // Standard error closed: the case table is the case table.
      {"q.csv --cases c.csv >out 2>&-", 0, "", {"c.csv"}, "file,line,pre_k1,"},
      {"--json j.json --plot new/pics in.csv >out 2>err", 0, "", {"j.json", "new"}, "{\n  \"format\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / "pics" / "all-sia.svg");  // a folder where a picture goes
    write("in.csv", table);
    write("pics/all-preop.png", table);
    write("q.csv", header + good_row + "29.9,10,43.5,43.0,15,43.25,120\n" + good_row);
    write("c.csv", "old cases\n");
    write("j.json", "old json\n");
    write("err", "");
    // Every file but the redirections' own.
    const auto files = [&] {
      std::map<std::string, FileState> found;
      for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (const std::string name = fs::relative(entry.path(), folder).string(); name != "out" && name != "err")
          found[name] = state_of(entry.path());
      return found;
    };
    const std::map<std::string, FileState> before = files();

    const std::string line = "cd '" + folder.string() + "' && '" + program() + "' " + c.command;
    const int status = std::system(line.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status);
    const std::string error = read(folder / "err");
    EXPECT_EQ(error, c.error);

    std::map<std::string, FileState> after = files();
    for (const auto& [name, was] : before)
      if (std::find(c.changed.begin(), c.changed.end(), name) == c.changed.end())
        EXPECT_TRUE(after.count(name) != 0 && after[name] == was) << name << " changed";
    for (const auto& entry : after) {
      const std::string& name = entry.first;  // a lambda takes no structured binding in clang
      const bool expected = std::find_if(c.changed.begin(), c.changed.end(), [&](const std::string& changed) {
                              return name == changed || name.rfind(changed + "/", 0) == 0;
                            }) != c.changed.end();
      EXPECT_TRUE(before.count(name) != 0 || expected) << name << " is new";
    }
    if (!c.changed.empty())
      EXPECT_EQ(read(folder / c.changed.front()).substr(0, c.first_changed_begins.size()), c.first_changed_begins);
  }
  EXPECT_TRUE(fs::is_regular_file(folder / "new" / "pics" / "all-sia.png"));
}

// The report's SHA-256 is of the bytes the run read, as it read them: a
// pipe's too.
TEST_F(SeriesCommand, TheReportHashesTheBytesRead) {
  const std::string table = write("in.csv", header + good_row + good_row);
  const std::string pdf = (folder / "r.pdf").string();
  const std::string line = "cat '" + table + "' | '" + program() + "' - '" + table + "' --report '" + pdf +
                           "' >/dev/null && pdftotext '" + pdf + "' '" + (folder / "r.txt").string() + "' && sha256sum '" +
                           table + "' >'" + (folder / "sum").string() + "'";
  ASSERT_EQ(std::system(line.c_str()), 0);
  const std::string digest = read(folder / "sum").substr(0, 64);
  const std::string text = read(folder / "r.txt");
  const std::size_t first = text.find("SHA-256 " + digest);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("SHA-256 " + digest, first + 1), std::string::npos) << "standard input's digest: " << text;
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

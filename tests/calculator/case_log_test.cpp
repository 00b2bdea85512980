// The case log: a header on a new or empty file only, whole lines appended
// under the lock (two writers at once never interleave), folders made as
// needed, a path that cannot be written reported with the system's reason and
// the file left as it was; a file of other columns refused untouched and a
// missing last line end restored; the modes of what the log makes; the line's
// time and values; the command line that
// turns the log on, off or elsewhere.
#include "calculator/case_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calculator/command_options.h"

namespace voran {
namespace {

namespace fs = std::filesystem;

class CaseLog : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("case_log_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CaseLog, AHeaderStartsANewOrEmptyFileOnly) {
  const fs::path path = folder / "deeper" / "still" / "cases.csv";  // folders made as needed
  EXPECT_EQ(append_case_line(path.string(), "a\n"), "");
  EXPECT_EQ(append_case_line(path.string(), "b\n"), "");
  EXPECT_EQ(read(path), case_log_header() + "a\nb\n");

  const fs::path empty = folder / "empty.csv";
  std::ofstream(empty).close();
  EXPECT_EQ(append_case_line(empty.string(), "c\n"), "");
  EXPECT_EQ(read(empty), case_log_header() + "c\n");
}

TEST_F(CaseLog, APathThatCannotBeWrittenGivesTheSystemsReason) {
  EXPECT_EQ(append_case_line(folder.string(), "a\n"), "Is a directory");
  const fs::path blocked = folder / "file";
  std::ofstream(blocked) << "kept\n";
  // A file where a folder of the path should be.
  EXPECT_NE(append_case_line((blocked / "cases.csv").string(), "a\n"), "");
  EXPECT_EQ(read(blocked), "kept\n");
}

TEST_F(CaseLog, AnExistingFileIsAddedToOnlyWhenItIsACaseLog) {
  const std::string header = case_log_header();
  const std::string bare = header.substr(0, header.size() - 1);
  const std::string foreign = "date,patient,k1\n2026-01-01,7,43\n";
  const std::string refused = "its columns differ from the case log's (" + bare + "); nothing was written to it";
  struct Case {
    const char* what;
    std::string before;
    std::string reason;
    std::string after;  // the file after appending "new\n"
  };
  const Case cases[] = {
      {"right shape", header + "old\n", "", header + "old\nnew\n"},
      {"no last line end", header + "old", "", header + "old\nnew\n"},
      {"header alone without its line end", bare, "", bare + "\nnew\n"},
      {"saved by a spreadsheet", "\xEF\xBB\xBF" + bare + "\r\nold\r\n", "", "\xEF\xBB\xBF" + bare + "\r\nold\r\nnew\n"},
      {"other columns", foreign, refused, foreign},
      {"a column more", bare + ",eye\nold\n", refused, bare + ",eye\nold\n"},
      {"a column fewer", header.substr(0, header.rfind(',')) + "\n", refused, header.substr(0, header.rfind(',')) + "\n"},
      {"not a table", std::string(5000, 'x'), refused, std::string(5000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = folder / "log.csv";
    std::ofstream(path, std::ios::binary) << c.before;
    EXPECT_EQ(append_case_line(path.string(), "new\n"), c.reason);
    EXPECT_EQ(read(path), c.after);
  }
}

TEST_F(CaseLog, WhatTheLogMakesIsItsOwnersAloneAndAFileKeepsItsMode) {
  const mode_t kept = ::umask(022);
  const fs::path path = folder / "made" / "cases.csv";
  EXPECT_EQ(append_case_line(path.string(), "a\n"), "");
  const fs::path existing = folder / "existing.csv";
  std::ofstream(existing).close();
  fs::permissions(existing, fs::perms(0640));
  EXPECT_EQ(append_case_line(existing.string(), "a\n"), "");
  ::umask(kept);
  EXPECT_EQ(fs::status(folder / "made").permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(existing).permissions(), fs::perms(0640));
}

TEST_F(CaseLog, TwoWritersAtOnceNeverInterleave) {
  const fs::path path = folder / "shared.csv";
  auto writer = [&](char mark) {
    const std::string line = std::string(3000, mark) + "\n";  // longer than a pipe's atomic write
    for (int i = 0; i < 200; ++i) ASSERT_EQ(append_case_line(path.string(), line), "");
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  std::istringstream lines(read(path));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line + "\n", case_log_header());
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_TRUE(line == std::string(3000, 'a') || line == std::string(3000, 'b')) << "line " << count;
  }
  EXPECT_EQ(count, 400);
}

TEST(CaseLogLine, LocalTimeWithItsOffsetThenTheValues) {
  const char* old = std::getenv("TZ");
  const std::string kept = old != nullptr ? old : "";
  setenv("TZ", "<+0530>-5:30", 1);
  tzset();
  CaseReadings readings{42.5f, 10, 43.5f, 43.0f, 15, 43.25f, 120};
  CaseResult result;
  compute_case(readings, result);
  const std::string line = case_log_line(0, readings, result);
  if (old != nullptr) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_EQ(line.substr(0, 26), "1970-01-01T05:30:00+05:30,");
  EXPECT_EQ(line.substr(26, 25), "42.5,10,43.5,43,15,43.25,");
  // The printed axis (98), not the internal one.
  EXPECT_NE(line.find(",98,"), std::string::npos) << line;
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 20);
}

TEST(CalculatorOptions, TheLogOnElsewhereOffAndEverythingElseAUsageError) {
  struct Case {
    std::vector<const char*> args;
    int status;
    std::optional<std::string> log;
    bool usage;
  };
  setenv("XDG_DATA_HOME", "/data", 1);
  const Case cases[] = {
      {{"voran"}, -1, "/data/voran/cases.csv", false},
      {{"voran", "--case-log", "/tmp/x.csv"}, -1, "/tmp/x.csv", false},
      {{"voran", "--no-case-log"}, -1, std::nullopt, false},
      {{"voran", "--case-log"}, 2, std::nullopt, true},
      {{"voran", "--no-case-log", "--case-log", "x"}, 2, std::nullopt, true},
      {{"voran", "--fast"}, 2, std::nullopt, true},
      {{"voran", "stray"}, 2, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "no options");
    CalculatorOptions options;
    options.case_log = "untouched";
    std::ostringstream out, err;
    const int status = parse_calculator_options(static_cast<int>(c.args.size()), c.args.data(), options, out, err);
    EXPECT_EQ(status, c.status);
    if (status < 0) {
      EXPECT_EQ(options.case_log, c.log);
    }
    EXPECT_EQ(err.str().find("Usage: voran") != std::string::npos, c.usage) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(default_case_log_path(), "/home/someone/.local/share/voran/cases.csv");
}

}  // namespace
}  // namespace voran

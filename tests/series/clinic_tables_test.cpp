// voran-series on tables as clinics have them, one small file a case: each
// is read to the figures it holds or refused with its exact reason, and what
// the program writes is valid UTF-8 that a strict JSON reader takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "series/series_program.h"

namespace voran::series {
namespace {

const std::string header = "surgeon,pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\n";

using ClinicTables = SeriesProgram;

// One file and what the program makes of it.
struct TableCase {
  const char* what;
  std::string content;
  std::string arguments;  // before the file
  int status;
  std::string err;        // standard error, FILE standing for the file's path
  std::string out;        // a line standard output must hold (status 0)
};

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

TEST_F(ClinicTables, EachTableIsReadOrRefusedWithItsReason) {
  const std::string utf8_row = "M\xC3\xBCller,42.5,10,43.5,43.0,15,43.25,120\n";
  const std::string windows_row = "M\xFCller,42.5,10,43.5,43.0,15,43.25,120\n";
  const std::string utf16 = std::string("\xFF\xFE", 2) + [&] {
    std::string wide;
    for (char c : header + "M\xFC" "ller,42.5,10,43.5,43.0,15,43.25,120\n") wide += {c, '\0'};
    return wide;
  }();
  const std::vector<TableCase> cases = {
      {"Windows-1252", header + windows_row, "--group-by surgeon", 0, "", "surgeon = M\xC3\xBCller (n = 1)"},
      {"UTF-16 with its mark", utf16, "--group-by surgeon", 0, "", "surgeon = M\xC3\xBCller (n = 1)"},
      {"Windows-1252 asked", header + "\xC3\xBC" + windows_row.substr(2), "--encoding windows-1252 --group-by surgeon",
       0, "", "surgeon = \xC3\x83\xC2\xBC" "ller (n = 1)"},
      {"UTF-8 asked of a Windows file", header + windows_row, "--encoding utf-8", 2,
       "voran-series: FILE: line 2: not valid UTF-8 (byte 0xFC)\n", ""},
      {"UTF-8, then a Windows row", header + utf8_row + windows_row, "", 2,
       "voran-series: FILE: line 3: not valid UTF-8 (byte 0xFC), though the lines before it are: --encoding "
       "windows-1252 reads the file as a Windows one\n",
       ""},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write("table.csv", c.content);
    EXPECT_EQ(run(c.arguments + " '" + file + "'"), c.status);
    std::string err_expected = c.err;
    replace_all(err_expected, "FILE", file);
    EXPECT_EQ(err, err_expected);
    if (!c.out.empty()) {
      EXPECT_NE(out.find("\n" + c.out + "\n"), std::string::npos) << out;
    }
  }
}

// The JSON of a Windows file, read by Python's JSON reader from strict UTF-8.
TEST_F(ClinicTables, TheJsonOfAWindowsFileIsValidUtf8) {
  const std::string file = write("windows.csv", header + "M\xFCller,42.5,10,43.5,43.0,15,43.25,120\n");
  const std::string json = (folder / "out.json").string();
  ASSERT_EQ(run("--group-by surgeon --json '" + json + "' '" + file + "'"), 0) << err;
  const std::string check = "python3 -c 'import json, sys\n"
                            "s = json.load(open(sys.argv[1], encoding=\"utf-8\", errors=\"strict\"))[\"summaries\"]\n"
                            "print(s[1][\"group\"])' '" + json + "' >'" + (folder / "group").string() + "' 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << read(folder / "group");
  EXPECT_EQ(read(folder / "group"), "M\xC3\xBCller\n");
}

}  // namespace
}  // namespace voran::series

// voran-series on tables that go wrong where they are read: for each fault
// the exit status, what standard error says, what the summary holds, and
// whether an existing case table was replaced (a run that fails leaves it).
// And the case table's columns, which the files' order does not change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "series/series_program.h"

namespace voran::series {
namespace {

const std::string readings = "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound";
const std::string good = "42.5,10,43.5,43.0,15,43.25,120";

using InputFaults = SeriesProgram;

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A quote opened by mistake on line 4 and closed by the next quoted cell,
// on line 54: 51 lines read as one cell.
std::string swallowing_table() {
  std::string table = readings + ",incision\n" + good + ",nasal\n" + good + ",nasal\n" + good + ",\"temporal\n";
  for (int line = 5; line < 54; ++line) table += good + ",nasal\n";
  return table + good + ",\"nasal\"\n" + good + ",nasal\n";
}

std::string utf16_without_mark(const std::string& text) {
  std::string wide;
  for (char c : text) wide += {c, '\0'};
  return wide;
}

TEST_F(InputFaults, EachFaultEndsAsItShould) {
  struct Fault {
    const char* what;
    std::string table;
    std::string arguments;  // before the file
    int status;
    std::string err;   // FILE stands for the table's path
    std::string out;   // a line standard output holds (status 0)
  };
  const std::string long_row = good + "," + std::string(1 << 20, 'x') + "\n";
  const Fault faults[] = {
      {"two named columns from one header column", readings + "\n" + good + "\n", "--column post_axis1=pre_axis1", 2,
       "voran-series: FILE: pre_axis1 and post_axis1 are both read from column 2, \"pre_axis1\"\n", ""},
      {"a quote that swallows lines", swallowing_table(), "", 2,
       "voran-series: FILE: lines 4-54 read as one cell: a quote opened on line 4 closes on line 54\n", ""},
      // The text report once stopped at "surgeon = a", the JSON went on.
      {"a NUL in a group cell", "surgeon," + readings + "\nb," + good + "\na" + std::string(1, '\0') + "," + good +
                                    "\nc," + good + "\n",
       "--group-by surgeon", 0, "FILE:3: a NUL byte in a cell\n", "surgeon = c (n = 1)"},
      {"a line longer than 1 MB", readings + ",note\n" + good + ",a\n" + long_row + good + ",b\n", "", 0,
       "FILE:3: a row longer than 1 MB\n", "3 rows read, 2 used, 1 rejected"},
      {"UTF-16 without its mark", utf16_without_mark(readings + "\n" + good + "\n"), "", 2,
       "voran-series: FILE:1: looks like UTF-16 without a byte-order mark: --encoding utf-16 reads it\n", ""},
      {"UTF-16 without its mark, named", utf16_without_mark(readings + "\n" + good + "\n"), "--encoding utf-16", 0, "",
       "1 rows read, 1 used, 0 rejected"},
  };
  const std::string cases = (folder / "cases.csv").string();
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    const std::string file = write("table.csv", fault.table);
    write("cases.csv", "old\n");
    EXPECT_EQ(run(fault.arguments + " --cases '" + cases + "' '" + file + "'"), fault.status);
    std::string expected = fault.err;
    replace_all(expected, "FILE", file);
    EXPECT_EQ(err, expected);
    EXPECT_EQ(read(cases) == "old\n", fault.status == 2);
    if (fault.status == 0) {
      EXPECT_NE(("\n" + read(folder / "out")).find("\n" + fault.out + "\n"), std::string::npos) << out;
    }
  }
  // The summary of the NUL table is all there, in the JSON as in the text.
  const std::string nul_table = write("nul.csv", faults[2].table);
  ASSERT_EQ(run("--group-by surgeon '" + nul_table + "'"), 0);
  EXPECT_NE(out.find("surgeon = b (n = 1)"), std::string::npos) << out;
  EXPECT_NE(out.find("surgeon = c (n = 1)"), std::string::npos) << out;
}

// The cells of a case table's line (no cell here holds a comma).
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == ',') cells.emplace_back();
    else cells.back() += c;
  }
  return cells;
}

// One file with outcome columns, one without: in either order the case
// table has the outcome columns, filled for the case that has them.
TEST_F(InputFaults, CaseTableColumnsDoNotDependOnTheOrderOfFiles) {
  const std::string plain = write("s.csv", readings + "\n" + good + "\n");
  const std::string outcome = write("o.csv", readings + ",target_cyl,target_axis\n" + good + ",0.5,90\n");
  std::vector<std::string> headers;
  for (const std::string& files : {"'" + plain + "' '" + outcome + "'", "'" + outcome + "' '" + plain + "'"}) {
    SCOPED_TRACE(files);
    ASSERT_EQ(run("--cases - " + files), 0) << err;
    std::vector<std::vector<std::string>> lines;
    for (std::size_t at = 0; at < out.size(); at = out.find('\n', at) + 1)
      lines.push_back(cells_of(out.substr(at, out.find('\n', at) - at)));
    ASSERT_EQ(lines.size(), 3u) << out;
    const std::vector<std::string>& header = lines[0];
    headers.push_back(out.substr(0, out.find('\n')));
    const auto target = std::find(header.begin(), header.end(), "target");
    ASSERT_NE(target, header.end()) << headers.back();
    const std::size_t column = static_cast<std::size_t>(target - header.begin());
    for (std::size_t i = 1; i < 3; ++i) {
      ASSERT_EQ(lines[i].size(), header.size());
      const bool of_outcome = lines[i][0] == "\"" + outcome + "\"";
      EXPECT_EQ(lines[i][column].empty(), !of_outcome) << lines[i][0];
    }
  }
  EXPECT_EQ(headers[0], headers[1]);
}

}  // namespace
}  // namespace voran::series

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
  const std::string row = "Weber,42.5,10,43.5,43.0,15,43.25,120\n";
  const std::string device_header = "Surgeon,K1 pre,Axis pre,K2 pre,K1 post,Axis post,K2 post,Incision\n";
  const std::string mapping = write("device.columns",
                                    "# the device's export\npre_k1 = k1 PRE\npre_axis1=Axis pre\npre_k2=K2 pre\n\n"
                                    "post_k1=K1 post\npost_axis1=Axis post\npost_k2=K2 post\nwound=Incision\n");
  const std::string json = (folder / "groups.json").string();  // never written
  const std::string semicolons = "surgeon;pre_k1;pre_axis1;pre_k2;post_k1;post_axis1;post_k2;wound\n";
  const std::string three_surgeons = header + row + "Roth" + row.substr(5) + "Vogt" + row.substr(5);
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
       "voran-series: FILE:2: not valid UTF-8 (byte 0xFC)\n", ""},
      {"UTF-8, then a Windows row", header + utf8_row + windows_row, "", 2,
       "voran-series: FILE:3: not valid UTF-8 (byte 0xFC), though the lines before it are: --encoding "
       "windows-1252 reads the file as a Windows one\n",
       ""},
      {"a column twice", "pre_k1," + header + row.substr(0, row.size() - 1) + ",1\n", "", 2,
       "voran-series: FILE: two columns named \"pre_k1\" (columns 1 and 3)\n", ""},
      {"no reading columns", "date,patient,k1\n2026-01-01,7,43\n", "", 2,
       "voran-series: FILE: no columns \"pre_k1\", \"pre_axis1\", \"pre_k2\", \"post_k1\", \"post_axis1\", "
       "\"post_k2\", \"wound\" (the header holds: date, patient, k1)\n",
       ""},
      {"a device's own names", device_header + row, "--columns '" + mapping + "'", 0, "", "1 rows read, 1 used, 0 rejected"},
      {"a mapping on the command line wins", device_header + row, "--columns '" + mapping + "' --column ' PRE_K1=Kx'",
       2,
       "voran-series: FILE: no column \"Kx\" for pre_k1 (the header holds: Surgeon, K1 pre, Axis pre, K2 pre, K1 post, "
       "Axis post, K2 post, Incision)\n",
       ""},
      {"a column that is not read", device_header + row, "--column pre_k9=x", 2,
       "voran-series: --column pre_k9=x: no column \"pre_k9\" to map (the columns are pre_k1, pre_axis1, pre_k2, "
       "post_k1, post_axis1, post_k2, wound, pre_axis2, post_axis2, eye, target_cyl, target_axis, pre_mr_sphere, "
       "pre_mr_cylinder, pre_mr_axis, post_mr_sphere, post_mr_cylinder, post_mr_axis, vertex)\n",
       ""},
      {"two columns from one", device_header + row, "--columns '" + mapping + "' --column 'post_k1= K1 PRE'", 2,
       "voran-series: --column post_k1= K1 PRE: pre_k1 and post_k1 both map to \"K1 PRE\"\n", ""},
      {"a decimal comma and a point", semicolons + "Weber;1.042,5;10;43,5;43,0;15;43,25;120\n", "", 2,
       "FILE:2: pre_k1: both a decimal comma and a point: \"1.042,5\"\nvoran-series: FILE: no usable case\n", ""},
      {"commas as the separator: no decimal commas", header + "Weber,\"42,5\",10,43.5,43.0,15,43.25,120\n", "", 2,
       "FILE:2: pre_k1: not a number: \"42,5\"\nvoran-series: FILE: no usable case\n", ""},
      {"a separator given that is not the file's", header + row, "--delimiter tab", 2,
       "voran-series: FILE: no columns \"pre_k1\", \"pre_axis1\", \"pre_k2\", \"post_k1\", \"post_axis1\", "
       "\"post_k2\", \"wound\" (the header holds: " + header.substr(0, header.size() - 1) + ")\n",
       ""},
      {"meridians not perpendicular",
       "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,pre_axis2,post_axis2\n"
       "42.5,10,43.5,43.0,15,43.25,120,95,105\n42.5,10,43.5,43.0,15,43.25,120,,99\n"
       "42.5,10,43.5,43.0,15,43.25,120,100,\n",
       "", 0,
       "FILE:2: pre_axis2: meridians not perpendicular: 10 and 95\n"
       "FILE:3: post_axis2: meridians not perpendicular: 15 and 99\n",
       "3 rows read, 1 used, 2 rejected"},
      {"second meridians beside outcome columns",
       "surgeon,eye,pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,post_axis2,post_mr_sphere,"
       "post_mr_cylinder,post_mr_axis\n"
       "Weber,OD,42.5,10,43.5,43.0,15,43.25,120,105,-0.25,-0.5,90\n"
       "Weber,OS,42.5,10,43.5,43.0,15,43.25,120,99,-0.25,-0.5,90\n"
       "Weber,X,42.5,10,43.5,43.0,15,43.25,120,105,-0.25,-0.5,90\n",
       "--target 0@0 --mirror-left --group-by surgeon", 0,
       "FILE:3: post_axis2: meridians not perpendicular: 15 and 99\nFILE:4: eye: unknown eye: \"X\"\n",
       "surgeon = Weber (n = 1)"},
      {"more groups than allowed", three_surgeons, "--group-by Surgeon --max-groups 2 --json '" + json + "'", 2,
       "voran-series: --group-by Surgeon: 3 different values, more groups than --max-groups 2 allows (--max-groups 3 "
       "summarises them all)\n",
       ""},
      {"as many groups as allowed", three_surgeons, "--group-by surgeon --max-groups 3", 0, "",
       "surgeon = Vogt (n = 1)"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = write("table.csv", c.content);
    EXPECT_EQ(run(c.arguments + " '" + file + "'"), c.status);
    std::string err_expected = c.err;
    replace_all(err_expected, "FILE", file);
    EXPECT_EQ(err, err_expected);
    if (!c.out.empty()) {
      EXPECT_NE(("\n" + out).find("\n" + c.out + "\n"), std::string::npos) << out;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(json));
}

// The summaries of the JSON, after the file names.
std::string summaries_of(const std::string& json) {
  const std::size_t at = json.find("\"summaries\"");
  return at == std::string::npos ? json : json.substr(at);
}

// The same two cases, spelt as clinics' programs write tables, give the same
// figures, digit for digit.
TEST_F(ClinicTables, EachSpellingOfATableGivesTheSameFigures) {
  const std::string plain = write("plain.csv", header + "Weber,42.5,10,43.5,43.0,15,43.25,120\n"
                                                        "Weber,41.75,170,44.1,42,95,43.37,40\n");
  ASSERT_EQ(run("--json - '" + plain + "'"), 0) << err;
  const std::string expected = summaries_of(out);
  struct Spelling {
    const char* what;
    std::string content;
    std::string arguments;
  };
  const Spelling spellings[] = {
      {"a space after each comma",
       header + "Weber, 42.5, 10, 43.5, 43.0, 15, 43.25, 120\n Weber , 41.75 ,170,\t44.1,42,95,43.37,40\n", ""},
      {"semicolons and decimal commas",
       "surgeon;pre_k1;pre_axis1;pre_k2;post_k1;post_axis1;post_k2;wound\r\n"
       "Weber;42,5;10;43,5;43,0;15;43,25;120\r\nWeber;41,75;170;44,1;42;95;43,37;40\r\n",
       ""},
      {"cells copied from a spreadsheet, on standard input",
       "surgeon\tpre_k1\tpre_axis1\tpre_k2\tpost_k1\tpost_axis1\tpost_k2\twound\n"
       "Weber\t42,5\t10\t43,5\t43,0\t15\t43,25\t120\nWeber\t41,75\t170\t44,1\t42\t95\t43,37\t40\n",
       "- <"},
      {"both meridians given, within 5 degrees of a right angle",
       "surgeon,pre_k1,pre_axis1,pre_axis2,pre_k2,post_k1,post_axis1,post_axis2,post_k2,wound\n"
       "Weber,42.5,10,100,43.5,43.0,15,109,43.25,120\nWeber,41.75,170,82,44.1,42,95,5,43.37,40\n",
       ""},
      {"semicolons given", "surgeon;pre_k1;pre_axis1;pre_k2;post_k1;post_axis1;post_k2;wound\n"
       "Weber;42,5;10;43,5;43,0;15;43,25;120\nWeber;41,75;170;44,1;42;95;43,37;40\n", "--delimiter ';'"},
  };
  for (const Spelling& spelling : spellings) {
    SCOPED_TRACE(spelling.what);
    const std::string file = write("spelt.csv", spelling.content);
    ASSERT_EQ(run("--json - " + spelling.arguments + " '" + file + "'"), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(summaries_of(out), expected);
  }
}

// Every output of a Windows file is strict UTF-8 holding the name as it was
// meant: the JSON read by Python's JSON reader, the text report and the PDF
// report's text (the case table, which holds no group cells, decodes).
TEST_F(ClinicTables, EveryOutputOfAWindowsFileIsValidUtf8) {
  const std::string file = write("windows.csv", header + "M\xFCller,42.5,10,43.5,43.0,15,43.25,120\n");
  const std::string json = (folder / "out.json").string();
  const std::string cases = (folder / "cases.csv").string();
  const std::string pdf = (folder / "report.pdf").string();
  ASSERT_EQ(run("--group-by surgeon --json '" + json + "' --cases '" + cases + "' --report '" + pdf + "' '" + file + "'"),
            0)
      << err;
  const std::string text = write("text", out);
  // Each output decoded strictly: a byte that is not UTF-8 fails the check.
  const std::string check =
      "python3 -c 'import json, subprocess, sys\n"
      "strict = lambda path: open(path, encoding=\"utf-8\", errors=\"strict\").read()\n"
      "print(json.loads(strict(sys.argv[1]))[\"summaries\"][1][\"group\"])\n"
      "strict(sys.argv[2])\n"
      "print(\"M\\u00fcller\" in strict(sys.argv[3]))\n"
      "pdf = subprocess.run([\"pdftotext\", sys.argv[4], \"-\"], capture_output=True, check=True).stdout\n"
      "print(\"M\\u00fcller\" in pdf.decode(\"utf-8\", \"strict\"))' '" +
      json + "' '" + cases + "' '" + text + "' '" + pdf + "' >'" + (folder / "checked").string() + "' 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << read(folder / "checked");
  EXPECT_EQ(read(folder / "checked"), "M\xC3\xBCller\nTrue\nTrue\n");
}

}  // namespace
}  // namespace voran::series

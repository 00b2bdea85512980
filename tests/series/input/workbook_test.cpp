// The workbook readers: the committed files a spreadsheet program made read
// as the generator that made them says, and as their CSV equivalents; the
// sheet a --sheet chooses; gaps, repeats, dates and the other kinds of
// cells; and every fault a file may have given as its one line.
#include "series/input/workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "series/input/csv_source.h"
#include "series/input/made_archives.h"
#include "series/input/xlsx_parts.h"

namespace voran::series {
namespace {

using testing::xlsx_of;
using testing::ods_of;

std::string source_dir() {
  const char* dir = std::getenv("VORAN_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

std::string fixture(const std::string& name) { return source_dir() + "/tests/series/input/workbooks/" + name; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A cell as the tests write it: KIND:TEXT with the kind's first letter, or
// empty.
std::string shown_cell(const SheetCell& cell) {
  return cell.kind == CellKind::empty ? "" : std::string(1, kind_name(cell.kind)[0]) + ":" + std::string(cell.text);
}

// A row as NUMBER|CELL|CELL...
std::string shown_row(const SheetRow& row) {
  std::string out = std::to_string(row.number);
  for (const SheetCell& cell : row.cells) out += "|" + shown_cell(cell);
  return out;
}

struct Read {
  std::vector<std::string> rows;
  std::string error;  // the one line, with the file named t
};

Read read_sheet(Workbook& workbook, std::string_view choice = "") {
  Read read;
  if (workbook.open_sheet(choice)) {
    SheetRow row;
    while (workbook.next_row(row)) {
      read.rows.push_back(shown_row(row));
      // A row ends at its last value; it holds one at least.
      EXPECT_FALSE(row.cells.empty() || row.cells.back().kind == CellKind::empty) << read.rows.back();
    }
  }
  if (workbook.error()) read.error = workbook_message("t", workbook.error());
  return read;
}

Read read_bytes(const std::string& bytes, FileKind kind, std::string_view choice = "") {
  WorkbookError error;
  std::unique_ptr<Workbook> workbook = open_workbook(bytes, kind, error);
  if (!workbook) return {{}, workbook_message("t", error)};
  return read_sheet(*workbook, choice);
}

// --- The committed files ---------------------------------------------------

// expected.txt: FILE SHEET ROW CELL... (see tools/gen_workbooks.py).
struct Expected {
  std::vector<std::string> sheets;                                  // in their order
  std::map<std::string, std::vector<std::vector<std::string>>> rows;  // sheet -> ROW, CELL...
};

std::map<std::string, Expected> read_expected() {
  std::map<std::string, Expected> all;
  std::istringstream lines(read_file(fixture("expected.txt")));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == '\t') {
        fields.push_back(field);
        field.clear();
      } else if (line[i] == '\\' && i + 1 < line.size()) {
        const char e = line[++i];
        field += e == 't' ? '\t' : e == 'n' ? '\n' : e;
      } else {
        field += line[i];
      }
    }
    Expected& file = all[fields[0]];
    if (file.rows.find(fields[1]) == file.rows.end()) file.sheets.push_back(fields[1]);
    file.rows[fields[1]].emplace_back(fields.begin() + 2, fields.end());
  }
  return all;
}

double number_of(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double value = NAN;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : NAN;
}

// One read cell against the generator's description of it. A value a
// formula worked out is kept to 15 digits by .xlsx and .ods (so within
// 1e-14 of the computed one); libfreexl reads no formula's value from an
// .xls: such a cell (f, and the fixtures' b and e, all formulas) is empty.
void expect_cell(const std::string& expected, const SheetCell& cell, bool xls, const std::string& where) {
  SCOPED_TRACE(where + " expected " + expected);
  const char kind = expected.empty() ? ' ' : expected[0];
  if (xls && (kind == 'f' || kind == 'b' || kind == 'e')) {
    EXPECT_EQ(cell.kind, CellKind::empty);
  } else if (kind == 'f') {
    ASSERT_EQ(cell.kind, CellKind::number);
    const double want = number_of(expected.substr(2));
    EXPECT_NEAR(number_of(cell.text), want, std::fabs(want) * 1e-14);
  } else {
    EXPECT_EQ(shown_cell(cell), expected);
  }
}

class CommittedWorkbook : public ::testing::TestWithParam<const char*> {};

TEST_P(CommittedWorkbook, ReadsAsItsGeneratorDescribesIt) {
  static const std::map<std::string, Expected> expected = read_expected();
  const std::string extension = GetParam();
  ASSERT_EQ(expected.size(), 3u) << "expected.txt";
  for (const auto& [name, file] : expected) {
    const std::string path = fixture(name + "." + extension);
    SCOPED_TRACE(path);
    WorkbookError error;
    std::unique_ptr<Workbook> workbook = open_workbook(path, error);
    ASSERT_TRUE(workbook) << workbook_message(path, error);
    std::vector<std::string> sheets;
    ASSERT_TRUE(workbook->sheet_names(sheets));
    EXPECT_EQ(sheets, file.sheets);
    EXPECT_EQ(workbook->reads_formula_values(), extension != "xls");
    for (const std::string& sheet : file.sheets) {
      ASSERT_TRUE(workbook->open_sheet(sheet)) << workbook_message(path, workbook->error());
      EXPECT_EQ(workbook->sheet_name(), sheet);
      const std::vector<std::vector<std::string>>& rows = file.rows.at(sheet);
      std::size_t at = 0;
      SheetRow row;
      while (workbook->next_row(row)) {
        ASSERT_LT(at, rows.size()) << "an extra row " << shown_row(row);
        const std::vector<std::string>& want = rows[at++];
        const std::string where = sheet + " row " + want[0];
        ASSERT_EQ(std::to_string(row.number), want[0]) << where;
        // An .xls row ends earlier where its last cells are formulas.
        std::size_t cells = want.size() - 1;
        while (extension == "xls" && cells > 0 && std::string("fbe").find(want[cells][0]) != std::string::npos)
          --cells;
        ASSERT_EQ(row.cells.size(), cells) << where;
        for (std::size_t c = 0; c < cells; ++c) expect_cell(want[c + 1], row.cells[c], extension == "xls", where);
      }
      EXPECT_FALSE(workbook->error()) << workbook_message(path, workbook->error());
      EXPECT_EQ(at, rows.size()) << sheet << ": rows missing";
    }
  }
}

// The samples as each kind of workbook give the cells of the CSV, row for
// row and line for line: the same text, or the same number ("44.40" in the
// CSV is the value 44.4; "+1.50" is 1.5).
TEST_P(CommittedWorkbook, SamplesReadAsTheirCsv) {
  const std::string extension = GetParam();
  for (const char* name : {"sample_series", "sample_outcomes"}) {
    SCOPED_TRACE(name);
    std::vector<std::pair<std::size_t, std::vector<std::string>>> csv;
    const std::string text = read_file(source_dir() + "/docs/" + name + ".csv");
    ASSERT_FALSE(parse_csv_block(text, 1, [&](const CsvRecord& r) {
      csv.push_back({r.line, {r.fields.begin(), r.fields.end()}});
      while (!csv.back().second.empty() && csv.back().second.back().empty()) csv.back().second.pop_back();
      return true;
    }));
    ASSERT_EQ(csv.size(), std::string(name) == "sample_series" ? 61u : 81u);
    WorkbookError error;
    std::unique_ptr<Workbook> workbook = open_workbook(fixture(std::string(name) + "." + extension), error);
    ASSERT_TRUE(workbook && workbook->open_sheet(""));
    SheetRow row;
    for (const auto& [line, fields] : csv) {
      ASSERT_TRUE(workbook->next_row(row)) << "line " << line;
      ASSERT_EQ(row.number, line);
      ASSERT_EQ(row.cells.size(), fields.size()) << "line " << line;
      for (std::size_t c = 0; c < fields.size(); ++c) {
        const SheetCell& cell = row.cells[c];
        if (cell.kind == CellKind::number)
          EXPECT_EQ(number_of(cell.text), number_of(fields[c])) << "line " << line << " " << fields[c];
        else
          EXPECT_EQ(cell.text, fields[c]) << "line " << line;
      }
    }
    EXPECT_FALSE(workbook->next_row(row));
    EXPECT_FALSE(workbook->error());
  }
}

// The first sheet unless told; a sheet by its name or its number; a sheet
// that is not there named with those that are.
TEST_P(CommittedWorkbook, ChoosesTheSheet) {
  const std::string path = fixture(std::string("clinic.") + GetParam());
  struct Choice {
    const char* choice;
    const char* sheet;  // or the reason
    bool found;
  };
  const Choice choices[] = {
      {"", "Series 2025", true},
      {"Auswertung März", "Auswertung März", true},
      {"2", "Auswertung März", true},
      {"1", "Series 2025", true},
      {"3", "t: no sheet 3; the workbook holds 2 sheets: \"Series 2025\", \"Auswertung März\"", false},
      {"0", "t: no sheet 0; the workbook holds 2 sheets: \"Series 2025\", \"Auswertung März\"", false},
      {"series 2025", "t: no sheet \"series 2025\"; the workbook holds 2 sheets: \"Series 2025\", \"Auswertung März\"",
       false},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.choice);
    WorkbookError error;
    std::unique_ptr<Workbook> workbook = open_workbook(path, error);
    ASSERT_TRUE(workbook);
    if (c.found) {
      ASSERT_TRUE(workbook->open_sheet(c.choice)) << workbook_message("t", workbook->error());
      EXPECT_EQ(workbook->sheet_name(), c.sheet);
      SheetRow row;
      ASSERT_TRUE(workbook->next_row(row));
      EXPECT_EQ(row.number, 1u);
    } else {
      EXPECT_FALSE(workbook->open_sheet(c.choice));
      EXPECT_EQ(workbook_message("t", workbook->error()), c.sheet);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Workbook, CommittedWorkbook, ::testing::Values("xlsx", "ods", "xls"));

// --- .xlsx as other writers may write it, and its faults -------------------

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
  std::string error = "";  // the start of the one line, or empty
};

void expect_cases(const std::vector<Case>& cases, FileKind kind) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read read = read_bytes(c.bytes, kind);
    EXPECT_EQ(read.rows, c.rows);
    if (c.error.empty()) EXPECT_EQ(read.error, "");
    else EXPECT_THAT(read.error, ::testing::StartsWith(c.error));
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
  }
}

TEST(WorkbookXlsx, CellsOfEveryKindInTheirPlaces) {
  const std::string si = "<si><t>text</t></si><si><r><t>rich </t></r><r><t>runs</t></r><rPh><t>guide</t></rPh></si>"
                         "<si><t>line_x000D_end _x005F_x</t></si>";
  // Styles: 0 plain, 1 a built-in date (14), 2 a date and time format of
  // its own, 3 a number with a unit.
  const std::string xfs = "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>";
  const std::string fmts = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd hh:mm\"/>"
                           "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot; D&quot;\"/>";
  const std::vector<Case> cases = {
      {"rows and columns skipped are gaps",
       xlsx_of("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"C2\"><v>3</v></c></row>"
               "<row r=\"5\" s=\"1\" customFormat=\"1\"/><row r=\"7\"><c r=\"B7\" s=\"3\"/><c r=\"D7\" t=\"s\"><v>0</v></c></row>",
               si),
       {"2|n:1||n:3", "7||||t:text"}},
      {"references left out: the next row and column",
       xlsx_of("<row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"B2\"><v>3</v></c><c><v>4</v></c></row>"),
       {"1|n:1|n:2", "2||n:3|n:4"}},
      {"shared, rich and inline strings, escapes, formulas' texts",
       xlsx_of("<row r=\"1\"><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c>"
               "<c t=\"inlineStr\"><is><t xml:space=\"preserve\"> in line </t></is></c>"
               "<c t=\"str\"><f>A1&amp;\"\"</f><v>formula</v></c><c t=\"s\"><v>0</v></c></row>",
               si),
       {"1|t:rich runs|t:line\rend _x|t: in line |t:formula|t:text"}},
      {"numbers as the shortest text of their double; booleans, errors",
       xlsx_of("<row r=\"1\"><c><f>337.5/7.86</f><v>42.938931297709899</v></c><c t=\"n\"><v>44.40</v></c>"
               "<c><v>-2.5E-1</v></c><c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c><c t=\"e\"><v>#DIV/0!</v></c>"
               "<c><f>A1</f></c><c><v> 7 </v></c></row>"),
       {"1|n:42.9389312977099|n:44.4|n:-0.25|b:TRUE|b:FALSE|e:#DIV/0!||n:7"}},
      {"dates by their format, a number with a unit is none",
       xlsx_of("<row r=\"1\"><c s=\"1\"><v>45728</v></c><c s=\"2\"><v>45728.5</v></c><c s=\"3\"><v>42.94</v></c>"
               "<c s=\"1\"><v>60</v></c><c s=\"2\"><v>0.25</v></c><c s=\"1\"><v>-1</v></c>"
               "<c t=\"d\"><v>2025-03-12</v></c><c s=\"9\"><v>5</v></c></row>",
               "", xfs, fmts),
       {"1|d:2025-03-12|d:2025-03-12T12:00:00|n:42.94|d:1900-02-29|d:06:00:00|n:-1|d:2025-03-12|n:5"}},
      {"the 1904 calendar",
       xlsx_of("<row r=\"1\"><c s=\"1\"><v>44266</v></c></row>", "", xfs, fmts, "<workbookPr date1904=\"1\"/>"),
       {"1|d:2025-03-12"}},
      {"the last row and column a sheet has",
       xlsx_of("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"),
       {"1048576|" + std::string(16383, '|') + "n:1"}},
      {"a row out of order",
       xlsx_of("<row r=\"5\"><c><v>1</v></c></row><row r=\"3\"><c><v>2</v></c></row>"),
       {"5|n:1"},
       "t:Sheet1:3: row 3 comes after row 5"},
      {"a cell out of order",
       xlsx_of("<row r=\"2\"><c r=\"C2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>"), {},
       "t:Sheet1:2: cell B2 comes after cell C2"},
      {"a cell beyond XFD", xlsx_of("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"), {},
       "t:Sheet1:1: a cell beyond the last column a sheet may have (XFD)"},
      {"a row beyond the last", xlsx_of("<row r=\"1048577\"><c><v>1</v></c></row>"), {},
       "t:Sheet1:1048577: beyond the last row a sheet may have (1048576)"},
      {"a shared string that is not there", xlsx_of("<row r=\"4\"><c r=\"B4\" t=\"s\"><v>3</v></c></row>", si), {},
       "t:Sheet1:4: cell B4 names shared string 3 of 3"},
      {"no number", xlsx_of("<row r=\"4\"><c r=\"B4\"><v>4x</v></c></row>"), {},
       "t:Sheet1:4: cell B4 holds no number: \"4x\""},
      {"an unknown type", xlsx_of("<row r=\"4\"><c r=\"B4\" t=\"q\"><v>4</v></c></row>"), {},
       "t:Sheet1:4: cell B4 is of an unknown type \"q\""},
      // The rows before a fault of the XML are read; the fault is named by
      // the XML's line (its rows are not all read when it is found).
      {"bad XML", xlsx_of("<row r=\"1\"><c><v>1</v></c></row><row r=\"2\"><c><v>2</c></row>"), {"1|n:1"},
       "t:Sheet1: bad XML in xl/worksheets/sheet1.xml (line 2: Opening and ending tag mismatch"},
      // libxml2 says this over two lines: it is one.
      {"bytes that are no UTF-8", xlsx_of("<row r=\"1\"><c t=\"inlineStr\"><is><t>\xE2</t></is></c></row>"), {},
       "t:Sheet1: bad XML in xl/worksheets/sheet1.xml (line 2: Input is not proper UTF-8, indicate encoding ! Bytes: "},
      {"a text too long for a cell",
       xlsx_of("<row r=\"1\"><c t=\"inlineStr\"><is><t>" + std::string(max_cell_bytes + 1, 'x') + "</t></is></c></row>"),
       {}, "t:Sheet1:1: cell A1 holds more than 1048576 bytes"},
  };
  expect_cases(cases, FileKind::xlsx);
}

TEST(WorkbookXlsx, ArchiveAndPartFaults) {
  const std::string good = xlsx_of("<row r=\"1\"><c><v>1</v></c></row>");
  // The sheet's compressed bytes changed inside the archive: past its local
  // header (30 bytes, its name, an extra field).
  std::string damaged = good;
  const std::string name = "xl/worksheets/sheet1.xml";
  const std::size_t header = damaged.find(name) - 30;
  const std::size_t extra = std::size_t(static_cast<unsigned char>(damaged[header + 28])) |
                            std::size_t(static_cast<unsigned char>(damaged[header + 29])) << 8;
  const std::size_t at = header + 30 + name.size() + extra + 8;
  damaged[at] = char(damaged[at] ^ 0x55);
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
      "<c t=\"inlineStr\"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>";
  const std::vector<Case> cases = {
      {"whole", good, {"1|n:1"}},
      {"cut short", good.substr(0, good.size() / 2), {}, "t: a damaged zip archive ("},
      {"a damaged entry", damaged, {}, "t:Sheet1: xl/worksheets/sheet1.xml is damaged in the archive: "},
      {"a document type", testing::zip_of({{"xl/workbook.xml", "<workbook xmlns=\"x\"><sheets><sheet name=\"A\" "
                                                             "r:id=\"rId1\" xmlns:r=\"r\"/></sheets></workbook>"},
                                           {"xl/_rels/workbook.xml.rels",
                                            "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                            "Target=\"s.xml\"/></Relationships>"},
                                           {"xl/s.xml", laughs}}),
       {}, "t:A: bad XML in xl/s.xml: a document type declaration, which no workbook holds"},
      {"no sheet's part", testing::zip_of({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\"/></sheets></workbook>"}}),
       {}, "t:A: the workbook names no part for this sheet"},
      {"a sheet's part missing",
       testing::zip_of({{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
                        {"xl/_rels/workbook.xml.rels",
                         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"../gone.xml\"/></Relationships>"}}),
       {}, "t:A: gone.xml is missing from the archive"},
      {"no sheets", testing::zip_of({{"xl/workbook.xml", "<workbook/>"}}), {}, "t: the workbook holds no sheet"},
      {"bad XML in the workbook", testing::zip_of({{"xl/workbook.xml", "<workbook><sheets>"}}), {},
       "t: bad XML in xl/workbook.xml (line 1: "},
  };
  expect_cases(cases, FileKind::xlsx);
}

// A shared-strings table past its limits is refused, whether by the number
// of strings or by their bytes, without holding more than the limit.
TEST(WorkbookXlsx, HugeSharedStringTablesAreRefused) {
  const std::string part = "xl/sharedStrings.xml";
  struct Case {
    const char* name;
    std::string strings;
    const char* error;
  };
  const Case cases[] = {
      {"within", "<si><t>abcd</t></si><si/><si><t>ef</t></si>", ""},
      {"one string too many", "<si><t>a</t></si><si/><si/><si/>", "xl/sharedStrings.xml holds more than 3 shared strings"},
      {"a byte too many", "<si><t>abcd</t></si><si><r><t>efgh</t></r><r><t>ij</t></r></si>",
       "xl/sharedStrings.xml holds more than 9 bytes of shared strings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::string bytes =
        testing::zip_of({{part, std::string("<sst xmlns=\"") + testing::sheet_ns + "\">" + c.strings + "</sst>"}});
    const std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes, error);
    ASSERT_TRUE(archive);
    SharedStrings strings(3, 9);
    EXPECT_EQ(strings.read(*archive, part, error), *c.error == '\0');
    EXPECT_EQ(error, c.error);
  }
}

// --- .ods repeats, texts, kinds and faults ---------------------------------

std::string table(const std::string& name, const std::string& rows) {
  return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

std::string cell(const std::string& attributes, const std::string& paragraphs = "") {
  return "<table:table-cell " + attributes + ">" + paragraphs + "</table:table-cell>";
}

std::string float_cell(const std::string& value) {
  return cell("office:value-type=\"float\" office:value=\"" + value + "\"");
}

std::string row(const std::string& cells, const std::string& attributes = "") {
  return "<table:table-row " + attributes + ">" + cells + "</table:table-row>";
}

TEST(WorkbookOds, RepeatsCostNothingWhileEmpty) {
  const std::string empty_cells = "<table:table-cell table:number-columns-repeated=\"16384\"/>";
  const std::vector<Case> cases = {
      {"empty repeats: the numbers move on, trailing ones are dropped",
       ods_of(table("S", row(empty_cells, "table:number-rows-repeated=\"1048000\"") +
                             row("<table:table-cell table:number-columns-repeated=\"3\"/>" + float_cell("1") +
                                 empty_cells) +
                             row(empty_cells, "table:number-rows-repeated=\"575\""))),
       {"1048001||||n:1"}},
      {"a value repeated across columns and rows",
       ods_of(table("S", row(cell("table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"7\""),
                             "table:number-rows-repeated=\"3\"") +
                             row(float_cell("8")))),
       {"1|n:7|n:7", "2|n:7|n:7", "3|n:7|n:7", "4|n:8"}},
      {"groups of rows hold rows",
       ods_of(table("S", "<table:table-column table:number-columns-repeated=\"5\"/><table:table-header-rows>" +
                             row(float_cell("1")) + "</table:table-header-rows><table:table-row-group>" +
                             row(float_cell("2")) + "</table:table-row-group>")),
       {"1|n:1", "2|n:2"}},
      {"a value repeated past the last row",
       ods_of(table("S", row(empty_cells, "table:number-rows-repeated=\"1048575\"") +
                             row(float_cell("1"), "table:number-rows-repeated=\"2\""))),
       {}, "t:S:1048577: beyond the last row a sheet may have (1048576)"},
      {"a value repeated past XFD",
       ods_of(table("S", row("<table:table-cell table:number-columns-repeated=\"16383\"/>" +
                             cell("table:number-columns-repeated=\"2\" office:value-type=\"float\" office:value=\"1\"")))),
       {}, "t:S:1: a value beyond the last column a sheet may have (XFD)"},
      {"repeats that would make too many cells",
       ods_of(table("S", row(cell("table:number-columns-repeated=\"16384\" office:value-type=\"float\" "
                                  "office:value=\"1\""),
                             "table:number-rows-repeated=\"1000000\""))),
       {}, "t:S:1: the sheet's repeated rows and cells make more than 268435456 cells"},
      {"a repeat that is no number", ods_of(table("S", row(float_cell("1"), "table:number-rows-repeated=\"x\""))),
       {}, "t:S:1: a row repeated \"x\" times"},
  };
  expect_cases(cases, FileKind::ods);
}

TEST(WorkbookOds, CellsOfEveryKind) {
  const std::string p = "<text:p>";
  const std::vector<Case> cases = {
      {"paragraphs, spaces, tabs and spans; comments are no text",
       ods_of(table("S", row(cell("office:value-type=\"string\"",
                                  "<office:annotation><text:p>a comment</text:p></office:annotation>"
                                  "<text:p>a<text:s text:c=\"3\"/>b<text:tab/>c</text:p><text:p><text:span>second"
                                  "</text:span><text:line-break/>line</text:p>") +
                             cell("office:value-type=\"string\" office:string-value=\"kept\"", p + "shown</text:p>") +
                             cell("", p + "no type</text:p>") + cell("office:value-type=\"string\"", p + "</text:p>") +
                             cell("office:value-type=\"string\"", p + "x</text:p>")))),
       {"1|t:a   b\tc\nsecond\nline|t:kept|t:no type||t:x"}},
      {"numbers, dates, times, booleans, errors",
       ods_of(table("S", row(float_cell("42.9389312977099") +
                             cell("office:value-type=\"percentage\" office:value=\"0.25\"") +
                             cell("office:value-type=\"currency\" office:value=\"-3\"") +
                             cell("office:value-type=\"date\" office:date-value=\"2025-03-12\"") +
                             cell("office:value-type=\"time\" office:time-value=\"PT10H30M00S\"") +
                             cell("office:value-type=\"boolean\" office:boolean-value=\"false\"") +
                             cell("office:value-type=\"string\" office:string-value=\"\" calcext:value-type=\"error\"",
                                  p + "#DIV/0!</text:p>")))),
       {"1|n:42.9389312977099|n:0.25|n:-3|d:2025-03-12|d:10:30:00|b:FALSE|e:#DIV/0!"}},
      {"a number cell without a number",
       ods_of(table("S", row(float_cell("1")) + row(cell("") + float_cell("4,5")))), {"1|n:1"},
       "t:S:2: cell B2 holds no number: \"4,5\""},
      {"spaces past the length of a cell",
       ods_of(table("S", row(cell("office:value-type=\"string\"", "<text:p><text:s text:c=\"4000000000\"/></text:p>")))),
       {}, "t:S:1: cell A1 holds more than 1048576 bytes"},
      {"no content", testing::zip_of({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}), {},
       "t: content.xml is missing from the archive"},
      {"no sheet", ods_of(""), {}, "t: the workbook holds no sheet"},
      {"cut inside a sheet",
       testing::zip_of({{"content.xml", "<document-content xmlns:table=\"urn:oasis:names:tc:opendocument:"
                                         "xmlns:table:1.0\"><table:table table:name=\"S\"><table:table-row>"}}),
       {}, "t:S: bad XML in content.xml (line 1: "},
  };
  expect_cases(cases, FileKind::ods);
}

// A sheet named by a number's digits is chosen by that name first.
TEST(WorkbookOds, NamesComeBeforeNumbers) {
  const std::string bytes = ods_of(table("1", row(float_cell("10"))) + table("2", row(float_cell("20"))) +
                                   table("3", row(float_cell("30"))) + table("Last", row(float_cell("40"))));
  for (const auto& [choice, rows] : std::vector<std::pair<std::string, std::string>>{
           {"", "1|n:10"}, {"2", "1|n:20"}, {"Last", "1|n:40"}, {"4", "1|n:40"}}) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(read_bytes(bytes, FileKind::ods, choice).rows, std::vector<std::string>{rows});
  }
  WorkbookError error;
  std::unique_ptr<Workbook> workbook = open_workbook(bytes, FileKind::ods, error);
  std::vector<std::string> names;
  ASSERT_TRUE(workbook && workbook->sheet_names(names));
  EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "Last"}));
}

// --- .xls faults -------------------------------------------------------------

TEST(WorkbookXls, DamagedFilesAreRefused) {
  const std::string good = read_file(fixture("sample_series.xls"));
  ASSERT_EQ(read_bytes(good, FileKind::xls).rows.size(), 61u);
  const std::vector<Case> cases = {
      {"cut short", good.substr(0, good.size() / 3), {}, "t: a damaged .xls workbook"},
      {"a compound file's header alone", good.substr(0, 512), {}, "t: a damaged .xls workbook"},
  };
  expect_cases(cases, FileKind::xls);
}

// --- Whole files by name -----------------------------------------------------

TEST(WorkbookFile, AWorkbookUnderACsvNameIsAWorkbook) {
  const std::string path = std::string(::testing::TempDir()) + "workbook_under_a_csv_name.csv";
  std::ofstream(path, std::ios::binary) << read_file(fixture("clinic.xlsx"));
  WorkbookError error;
  std::unique_ptr<Workbook> workbook = open_workbook(path, error);
  ASSERT_TRUE(workbook) << workbook_message(path, error);
  EXPECT_EQ(read_sheet(*workbook).rows.size(), 8u);
  std::remove(path.c_str());

  for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
           {"/docs/sample_series.csv", "x: a text file, not a workbook"},
           {"/tests/series/input/workbooks/missing.xlsx", "x: cannot be opened"}}) {
    EXPECT_FALSE(open_workbook(source_dir() + name, error));
    EXPECT_EQ(workbook_message("x", error), reason);
  }
}

}  // namespace
}  // namespace voran::series

// The line each record begins on, the whole text in one piece and fed a few
// bytes at a time (a CRLF cut in two counts once): a rejected row is reported
// by its line, as an editor numbers it. Quoting is strict: a stray quote
// flaws its record only, a quote never closed is an error on its line, and a
// cell that runs over lines says where its quote opened and closed. A NUL
// or a record past the limit flaws its record only. The separator found
// from a header line; spaces and tabs around a cell trimmed outside its
// quotes, whatever the separator.
#include "series/input/csv_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voran::series {
namespace {

// A record as "LINE:field|field" or "LINE!flaw", with "@OPEN-CLOSE" (or
// "@OPEN-..." when its quote never closed) for a cell that runs over lines.
std::string shown(const CsvRecord& r) {
  std::string out = std::to_string(r.line);
  if (r.flaw != nullptr) {
    out += std::string("!") + r.flaw;
  } else {
    out += ':';
    for (std::size_t i = 0; i < r.fields.size(); ++i) (out += i == 0 ? "" : "|") += r.fields[i];
  }
  if (r.quote)
    out += "@" + std::to_string(r.quote.open) + "-" + (r.quote.closed ? std::to_string(r.quote.close) : "...");
  return out;
}

struct Read {
  std::vector<std::string> records;
  CsvError error;
};

Read read_whole(const std::string& text, char separator, std::size_t max_record) {
  Read read;
  read.error = parse_csv_block(
      text, 1, [&](const CsvRecord& r) { return read.records.push_back(shown(r)), true; }, separator, max_record);
  return read;
}

Read read_in_pieces(const std::string& text, std::size_t piece, char separator, std::size_t max_record) {
  Read read;
  const RecordHandler handler = [&](const CsvRecord& r) { return read.records.push_back(shown(r)), true; };
  CsvParser parser(handler, 1, separator, max_record);
  for (std::size_t at = 0; at < text.size() && !read.error; at += piece) read.error = parser.feed(text.substr(at, piece));
  if (!read.error) read.error = parser.finish();
  return read;
}

void expect_read(const std::string& text, const std::vector<std::string>& records, const CsvError& error = {},
                 char separator = ',', std::size_t max_record = max_record_bytes) {
  const Read whole = read_whole(text, separator, max_record);
  EXPECT_EQ(whole.records, records);
  EXPECT_EQ(whole.error, error);
  for (std::size_t piece : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(piece);
    const Read pieces = read_in_pieces(text, piece, separator, max_record);
    EXPECT_EQ(pieces.records, records);
    EXPECT_EQ(pieces.error, error);
  }
}

TEST(CsvSource, EachRecordKeepsTheLineItBeganOn) {
  struct Form {
    const char* name;
    std::string text;
    std::vector<std::string> records;
  };
  const Form forms[] = {
      {"LF", "a,b\nc,d\ne,f\n", {"1:a|b", "2:c|d", "3:e|f"}},
      {"CRLF", "a,b\r\nc,d\r\ne,f", {"1:a|b", "2:c|d", "3:e|f"}},
      {"bare CR", "a,b\rc,d\re,f\r", {"1:a|b", "2:c|d", "3:e|f"}},
      {"empty lines", "a,b\n\n\r\nc,d\n", {"1:a|b", "4:c|d"}},
      {"a quoted line end", "\"x\ny\",b\nc,d\n", {"1:x\ny|b@1-2", "3:c|d"}},
      {"a quoted CRLF", "\"x\r\ny\",b\r\nc,d\n", {"1:x\r\ny|b@1-2", "3:c|d"}},
      // The second record begins after a bare CR that ends line 2.
      {"bare CR after two lines", "\"x\ny\",b\rc,d\ne,f\n", {"1:x\ny|b@1-2", "3:c|d", "4:e|f"}},
      // The first cell over lines is the one named.
      {"two cells over lines", "a,\"b\n\nc\",\"d\ne\"\nf\n", {"1:a|b\n\nc|d\ne@1-3", "5:f"}},
      // A CR, blanks, then an LF: two line ends, not a CRLF.
      {"a CR, spaces, an LF", "a,b\r  \nc,d\n", {"1:a|b", "3:c|d"}},
      {"blank lines between", "a\n  \n\t\r\n\"b\"\n", {"1:a", "4:b"}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    expect_read(form.text, form.records);
  }
}

TEST(CsvSource, StrayQuotesFlawTheirRecordAndReadingGoesOnAtTheNextLine) {
  struct Form {
    const char* name;
    std::string text;
    std::vector<std::string> records;
  };
  const std::string stray = std::string("!") + stray_quote_flaw;
  const std::string after = std::string("!") + after_quote_flaw;
  const Form forms[] = {
      {"quote inside a plain cell", "a,b\nc,d\"e,f\ng,h\n", {"1:a|b", "2" + stray, "3:g|h"}},
      // The quote in the rest of the flawed line opens nothing.
      {"stray quote then a quote", "a,b\"c,\"d\ne,f\n", {"1" + stray, "2:e|f"}},
      {"text after a closing quote", "\"a\"b,c\rd,e\r", {"1" + after, "2:d|e"}},
      {"flaw on a record's second line", "\"a\nb\"c,d\r\ne,f", {"1" + after + "@1-2", "3:e|f"}},
      // A quote opened by mistake and closed by the next quoted cell.
      {"a quote that swallows lines", "a,\"b\nc,d\ne,\"f\",g\nh,i\n", {"1" + after + "@1-3", "4:h|i"}},
      {"a stray quote after a cell over lines", "\"a\nb\",c\"d\ne,f\n", {"1" + stray + "@1-2", "3:e|f"}},
      {"doubled quotes are no flaw", "\"a\"\"b\",c\n", {"1:a\"b|c"}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    expect_read(form.text, form.records);
  }
}

// A record is flawed by a NUL in a cell, or by running past the longest a
// record may be (here 8 bytes); the next line is read as ever.
TEST(CsvSource, NulsAndRecordsPastTheLimitFlawTheirRecordOnly) {
  struct Form {
    const char* name;
    std::string text;
    std::vector<std::string> records;
  };
  const std::string nul = std::string("!") + nul_flaw;
  const std::string too_long = std::string("!") + too_long_flaw;
  const Form forms[] = {
      {"a NUL in a cell", std::string("a,b\nc\0,d\ne,f\n", 12), {"1:a|b", "2" + nul, "3:e|f"}},
      {"a NUL in a quoted cell", std::string("\"\0\"\nb\n", 6), {"1" + nul, "2:b"}},
      {"exactly the limit", "12345678\nb\n", {"1:12345678", "2:b"}},
      {"one byte past it", "123456789\nb\n", {"1" + too_long, "2:b"}},
      {"past it at the end", "a\n123,456,789", {"1:a", "2" + too_long}},
      {"past it, with a quote later on its line", "123,4567,\"\nb\n", {"1" + too_long, "2:b"}},
      {"a CRLF after it", "123456789\r\nb\r\n", {"1" + too_long, "2:b"}},
      // A quote still open past the limit, lines after it opened (a run
      // ends there; the reading goes on after the line).
      {"a quote open past it", "a\n\"1\n2\n3\n4\n5\n6\nb\n", {"1:a", "2" + too_long + "@2-...", "7:6", "8:b"}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    expect_read(form.text, form.records, {}, ',', 8);
  }
}

TEST(CsvSource, QuoteNeverClosedIsAnErrorOnTheLineItOpened) {
  // The sample series' third line opens a quote that nothing closes: the rows
  // after it are not one cell of a record, they are an error.
  expect_read("k,incision\n41.5,nasal\n42.0,\"temporal\n42.79,nasal\n43.0,nasal\n", {"1:k|incision", "2:41.5|nasal"},
              {3, std::string(unclosed_quote_reason)});
  // A quoted cell closes on line 2, where another opens.
  expect_read("a,\"b\nc\",d,\"e\rf\r", {}, {2, std::string(unclosed_quote_reason)});
}

TEST(CsvSource, CellsAreTrimmedOutsideTheirQuotesWhateverTheSeparator) {
  struct Form {
    const char* name;
    char separator;
    std::string text;
    std::vector<std::string> records;
  };
  const Form forms[] = {
      {"a space after each comma", ',', "42.5, 10,\t43.5 ,44\n", {"1:42.5|10|43.5|44"}},
      {"quotes keep their spaces", ',', "a, \" b \" ,c\n", {"1:a| b |c"}},
      {"semicolons", ';', "42,5 ; 10;\"a;b\"\n", {"1:42,5|10|a;b"}},
      {"tabs, spaces trimmed", '\t', "a \t b\t\tc \n", {"1:a|b||c"}},
      {"a blank cell is empty", ',', "a,  ,b\n", {"1:a||b"}},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    expect_read(f.text, f.records, {}, f.separator);
  }
}

TEST(CsvSource, TheSeparatorIsTheOneTheHeaderLineHoldsMost) {
  struct Header {
    std::string bytes;
    char separator;
  };
  const Header headers[] = {
      {"pre_k1,pre_axis1,wound\n1;2;3\n", ','},
      {"pre_k1;pre_axis1;wound\n1,5;2;3\n", ';'},
      {"pre_k1\tpre_axis1\twound", '\t'},
      {"\"k1,pre\";\"axis,pre\";wound\n", ';'},  // commas inside quotes do not count
      {"\r\n\npre_k1;wound\n", ';'},              // empty lines before the header
      {"surgeon\n", ','},
      {"a;b,c\td\n", ','},  // a tie: the comma
  };
  for (const Header& h : headers) {
    SCOPED_TRACE(h.bytes);
    EXPECT_EQ(separator_of(h.bytes), h.separator);
  }
}

}  // namespace
}  // namespace voran::series

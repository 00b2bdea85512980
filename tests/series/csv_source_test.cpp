// The line each record begins on, the whole text in one piece and fed a few
// bytes at a time (a CRLF cut in two counts once): a rejected row is reported
// by its line, as an editor numbers it.
#include "series/csv_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voran::series {
namespace {

std::vector<std::size_t> lines_whole(const std::string& text) {
  std::vector<std::size_t> lines;
  EXPECT_EQ(parse_csv_block(text, 1, [&](const CsvRecord& r) { return lines.push_back(r.line), true; }), "");
  return lines;
}

std::vector<std::size_t> lines_in_pieces(const std::string& text, std::size_t piece) {
  std::vector<std::size_t> lines;
  const RecordHandler handler = [&](const CsvRecord& r) { return lines.push_back(r.line), true; };
  CsvParser parser(handler, 1);
  for (std::size_t at = 0; at < text.size(); at += piece) EXPECT_EQ(parser.feed(text.substr(at, piece)), "");
  parser.finish();
  return lines;
}

TEST(CsvSource, EachRecordKeepsTheLineItBeganOn) {
  struct Form {
    const char* name;
    std::string text;
    std::vector<std::size_t> lines;
  };
  const Form forms[] = {
      {"LF", "a,b\nc,d\ne,f\n", {1, 2, 3}},
      {"CRLF", "a,b\r\nc,d\r\ne,f", {1, 2, 3}},
      {"bare CR", "a,b\rc,d\re,f\r", {1, 2, 3}},
      {"empty lines", "a,b\n\n\r\nc,d\n", {1, 4}},
      {"a quoted line end", "\"x\ny\",b\nc,d\n", {1, 3}},
      {"a quoted CRLF", "\"x\r\ny\",b\r\nc,d\n", {1, 3}},
      // The second record begins after a bare CR that ends line 2.
      {"bare CR after two lines", "\"x\ny\",b\rc,d\ne,f\n", {1, 3, 4}},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    EXPECT_EQ(lines_whole(form.text), form.lines);
    for (std::size_t piece : {1u, 2u, 3u, 4u}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(lines_in_pieces(form.text, piece), form.lines);
    }
  }
}

}  // namespace
}  // namespace voran::series

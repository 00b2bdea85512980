// Lines as an editor shows them (LF, CRLF and a bare CR each end one), the
// same whether the text comes whole or cut anywhere, a CRLF cut in two
// included; the scanner passes the line-end bytes one by one with the line
// each leads to.
#include "series/input/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace voran::series {
namespace {

struct Text {
  const char* what;
  std::string text;
  std::size_t ends;
};

const Text texts[] = {
    {"LF", "a\nb\n\nc", 3},
    {"CRLF", "a\r\nb\r\n", 2},
    {"bare CR", "a\rb\r\r", 3},
    {"a CR, a space, an LF", "a\r \nb", 2},
    {"LF then CR", "\n\r", 2},
    {"none", "abc", 0},
};

TEST(LineEnds, CountedTheSameWholeOrCutAnywhere) {
  for (const Text& t : texts) {
    SCOPED_TRACE(t.what);
    bool after_cr = false;
    EXPECT_EQ(count_line_ends(t.text, after_cr), t.ends);
    for (std::size_t cut = 0; cut <= t.text.size(); ++cut) {
      after_cr = false;
      const std::string_view text = t.text;
      const std::size_t first = count_line_ends(text.substr(0, cut), after_cr);
      EXPECT_EQ(first + count_line_ends(text.substr(cut), after_cr), t.ends) << cut;
      // The scanner in two pieces.
      LineEndScanner scanner;
      scanner.start(text.substr(0, cut), 1, false);
      scanner.pass_to(cut);
      const std::size_t line = scanner.line();
      scanner.start(text.substr(cut), line, scanner.after_cr());
      scanner.pass_to(text.size() - cut);
      EXPECT_EQ(scanner.line(), 1 + t.ends) << cut;
    }
  }
}

TEST(LineEnds, ScannerPassesEachLineEndByteWithItsLine) {
  LineEndScanner scanner;
  scanner.start("a\r\nb\rc\n", 7, false);
  std::vector<std::pair<std::size_t, std::size_t>> passed;  // offset, line after it
  for (std::size_t at; (at = scanner.pass_next()) != std::string_view::npos;) passed.emplace_back(at, scanner.line());
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{1, 8}, {2, 8}, {4, 9}, {6, 10}};
  EXPECT_EQ(passed, expected);
  scanner.start("\nx\n", 10, true);  // the LF of a CRLF cut in two
  EXPECT_EQ(scanner.pass_to(2), 1u);
  EXPECT_EQ(scanner.line(), 10u);
  EXPECT_EQ(scanner.position(), 2u);
  EXPECT_FALSE(scanner.after_cr());
}

TEST(LineEnds, LinesAreTakenAndTheLastWholeLineFound) {
  std::string_view text = "a\r\nb\rc\n\nd";
  std::vector<std::string> lines;
  while (!text.empty()) lines.emplace_back(take_line(text));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_EQ(last_line_end("a\nb\rc"), 3u);
  EXPECT_EQ(last_line_end("a\nb\r"), 1u);  // the CR waits for a possible LF
  EXPECT_EQ(last_line_end("ab\r"), std::string_view::npos);
  EXPECT_EQ(last_line_end("ab"), std::string_view::npos);
}

}  // namespace
}  // namespace voran::series

// Texts from the user's files are lettered as valid UTF-8: each ill-formed
// sequence becomes one U+FFFD, well-formed text stays as it is.
#include "series/plot/utf8_text.h"

#include <gtest/gtest.h>

namespace voran::plot {
namespace {

TEST(Utf8Text, EachIllFormedSequenceBecomesOneReplacementCharacter) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"Dr M\xC3\xBCller \xE2\x80\x94 \xF0\x9F\x91\x81", "Dr M\xC3\xBCller \xE2\x80\x94 \xF0\x9F\x91\x81"},
                        Case{"M\xFCller", "M" + r + "ller"},           // Latin-1
                        Case{"a\x80\x80" "b", "a" + r + r + "b"},          // stray continuation bytes
                        Case{"\xC0\xAF", r + r},                           // overlong '/'
                        Case{"\xED\xA0\x80", r + r + r},                   // a surrogate
                        Case{"\xE2\x80", r},                               // cut short at the end
                        Case{"\xE2\x80x", r + "x"},                        // cut short before ASCII
                        Case{"\xF4\x90\x80\x80", r + r + r + r},           // past U+10FFFF
                        Case{"\xF0\x9F\x91", r}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(valid_utf8(c.in), c.out);
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}

}  // namespace
}  // namespace voran::plot

// A table's bytes as UTF-8: each encoding and its byte-order marks, the
// choice between UTF-8 and Windows-1252, and each fault named (UTF-16
// without its mark too), whatever the size of the pieces the stream comes in
// (a character or a mark may be cut anywhere). Names from the command line
// made valid UTF-8.
#include "series/input/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace voran::series {
namespace {

struct Decoded {
  std::string text;
  std::string error;
};

Decoded decode_in_pieces(std::string_view bytes, Encoding asked, std::size_t piece) {
  TextDecoder decoder(asked);
  Decoded out;
  std::string scratch;
  for (std::size_t at = 0; at < bytes.size() && decoder.error().empty(); at += piece)
    out.text += decoder.decode(bytes.substr(at, piece), scratch);
  if (decoder.error().empty()) out.text += decoder.finish(scratch);
  out.error = decoder.error();
  return out;
}

TEST(TextDecoder, EveryEncodingToUtf8AtAnyPieceSize) {
  struct Case {
    const char* what;
    std::string bytes;
    Encoding asked;
    std::string text;  // when there is no error
    std::string error;
  };
  const std::string not_utf8_after_utf8 =
      "not valid UTF-8 (byte 0xFC), though the lines before it are: --encoding windows-1252 reads the file as a "
      "Windows one";
  const Case cases[] = {
      {"ASCII", "a,b\n1,2\n", Encoding::automatic, "a,b\n1,2\n", ""},
      {"UTF-8", "M\xC3\xBCller,\xE2\x82\xAC\n", Encoding::automatic, "M\xC3\xBCller,\xE2\x82\xAC\n", ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBFM\xC3\xBCller\n", Encoding::automatic, "M\xC3\xBCller\n", ""},
      {"only the mark", "\xEF\xBB\xBF", Encoding::automatic, "", ""},
      {"shorter than a mark", "a", Encoding::automatic, "a", ""},
      {"Windows-1252", "surgeon\nM\xFCller \x80\x93\n", Encoding::automatic,
       "surgeon\nM\xC3\xBCller \xE2\x82\xAC\xE2\x80\x9C\n", ""},
      {"Windows-1252 ending in a lead byte", "a\xC3", Encoding::automatic, "a\xC3\x83", ""},
      // Surrogates and overlong forms are no UTF-8: read as Windows-1252.
      {"a UTF-8 surrogate", "\xED\xA0\x80", Encoding::automatic, "\xC3\xAD\xC2\xA0\xE2\x82\xAC", ""},
      {"an overlong slash", "\xC0\xAF", Encoding::automatic, "\xC3\x80\xC2\xAF", ""},
      {"UTF-16 little-endian", std::string("\xFF\xFEM\0\xFC\0\n\0\x3D\xD8\x00\xDE", 12), Encoding::automatic,
       "M\xC3\xBC\n\xF0\x9F\x98\x80", ""},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0M\0\xFC", 6), Encoding::automatic, "M\xC3\xBC", ""},
      {"UTF-16 asked, no mark", std::string("M\0\xFC\0", 4), Encoding::utf16, "M\xC3\xBC", ""},
      {"UTF-16 asked, no mark, big-endian", std::string("\0M\0\xFC", 4), Encoding::utf16, "M\xC3\xBC", ""},
      // Read as UTF-8 it would end at the first NUL: named, with the option.
      {"UTF-16 without its mark", std::string("p\0r\0e\0_\0k\0\x31\0,\0", 14), Encoding::automatic, "",
       "looks like UTF-16 without a byte-order mark: --encoding utf-16 reads it"},
      {"UTF-16 big-endian without its mark", std::string("\0p\0r\0e", 6), Encoding::automatic, "",
       "looks like UTF-16 without a byte-order mark: --encoding utf-16 reads it"},
      {"a NUL or two in UTF-8 text", std::string("ab\0cd,\0e\n", 9), Encoding::automatic,
       std::string("ab\0cd,\0e\n", 9), ""},
      {"Windows-1252 asked of UTF-8 bytes", "\xC3\xBC", Encoding::windows_1252, "\xC3\x83\xC2\xBC", ""},
      {"UTF-8 asked, its mark left out", "\xEF\xBB\xBF" "a", Encoding::utf8, "a", ""},
      {"UTF-8 asked of a Windows file", "ab\nM\xFCller\n", Encoding::utf8, "", "not valid UTF-8 (byte 0xFC)"},
      {"UTF-8 by its mark, then a Windows byte", "\xEF\xBB\xBF\xFC", Encoding::automatic, "",
       "not valid UTF-8 (byte 0xFC)"},
      {"UTF-8, then a Windows byte", "\xC3\xA9\n\xFC", Encoding::automatic, "", not_utf8_after_utf8},
      {"UTF-8 cut at the end", "\xC3\xA9\xC3", Encoding::automatic, "", "the text ends inside a UTF-8 character"},
      {"no Windows-1252 character", "a\x81", Encoding::automatic, "", "byte 0x81 is no Windows-1252 character"},
      {"UTF-16 of an odd length", std::string("\xFF\xFE" "a\0b", 5), Encoding::automatic, "",
       "the text ends inside a UTF-16 character"},
      {"an unpaired surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), Encoding::automatic, "",
       "not valid UTF-16 (an unpaired surrogate)"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {1u, 2u, 3u, 5u, 4096u}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      const Decoded got = decode_in_pieces(c.bytes, c.asked, piece);
      EXPECT_EQ(got.error, c.error);
      if (c.error.empty()) {
        EXPECT_EQ(got.text, c.text);
      }
    }
  }
}

TEST(TextEncoding, NamesAndValidUtf8) {
  EXPECT_EQ(encoding_named("Windows-1252"), Encoding::windows_1252);
  EXPECT_EQ(encoding_named("UTF-16"), Encoding::utf16);
  EXPECT_EQ(encoding_named("latin1"), std::nullopt);
  EXPECT_TRUE(is_utf8("M\xC3\xBCller"));
  EXPECT_FALSE(is_utf8("M\xFCller"));
  EXPECT_EQ(valid_utf8("M\xFCller-\xC3\xBC\xE2\x82"), "M\xEF\xBF\xBDller-\xC3\xBC\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace voran::series

// text_encoding: a table's bytes as UTF-8, piece by piece as they are read.
// A table is UTF-8 (with or without its byte-order mark); a file that is not
// valid UTF-8 is Windows-1252, what spreadsheet programs on Windows save as
// "CSV"; a file that begins with a UTF-16 byte-order mark is UTF-16 (a
// "Unicode text" export). UTF-16 without its mark is not guessed: it is
// named, with the option that reads it. Valid UTF-8 passes through without
// a copy; the others are converted by iconv. Pieces may cut a character anywhere: its
// first bytes wait for the next piece.
//
// Needs: the C library's iconv.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace voran::series {

enum class Encoding { automatic, utf8, windows_1252, utf16 };

// "auto", "utf-8", "windows-1252" or "utf-16", any letter case.
std::optional<Encoding> encoding_named(std::string_view name);

// True when text is valid UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF).
bool is_utf8(std::string_view text);

// Text with every byte that is not part of a valid UTF-8 character replaced
// by U+FFFD: for names from the command line, which may be anything.
std::string valid_utf8(std::string_view text);

class TextDecoder {
 public:
  // automatic: by the byte-order mark, then UTF-8 unless a byte says
  // otherwise (first bytes that look like UTF-16 are an error with the
  // hint). utf16 without a mark: in the byte order its NULs show,
  // little-endian (as Windows writes it) when they show none.
  explicit TextDecoder(Encoding asked = Encoding::automatic);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // The next bytes of the stream as UTF-8: a view of bytes themselves when
  // they pass as they are, otherwise of out or of the decoder's own (valid
  // until the next call). On a fault, the text before it, and error() says
  // why.
  std::string_view decode(std::string_view bytes, std::string& out);
  // The end of the stream: the bytes still waiting, if they make a text.
  std::string_view finish(std::string& out);
  // Empty, or why the bytes are no text in the encoding.
  const std::string& error() const { return error_; }

 private:
  enum class Mode { start, undecided, utf8, windows_1252, utf16le, utf16be };
  void settle();  // the encoding, from what is asked and the mark
  std::string_view go_on(std::string_view bytes, std::string& out, bool last);
  std::string_view pass_utf8(std::string_view bytes, std::string& out, bool last);
  // Appends the converted bytes to out; returns all of out.
  std::string_view convert(std::string_view bytes, std::string& out, bool last);
  void open_converter(const char* from);

  Encoding asked_;
  Mode mode_ = Mode::start;
  bool seen_utf8_ = false;  // a valid character beyond ASCII was met
  std::string pending_;     // the first bytes of a character cut by the piece's end
  std::string joined_;      // pending_ and the next piece, end to end
  void* converter_ = nullptr;
  std::string error_;
};

}  // namespace voran::series

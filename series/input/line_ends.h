// line_ends: where the lines of a table's text end, the one place that
// knows it. LF, CRLF and a bare CR (as some spreadsheets still write) each
// end one line, as an editor shows them. Text comes in pieces that may cut
// a CRLF in two: `after_cr` says the bytes before a piece ended with a CR,
// so that such a CRLF counts once.
//
// Needs: nothing beyond the C library (memchr finds the line-end bytes).
#pragma once

#include <cstddef>
#include <string_view>

namespace voran::series {

inline bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// The line ends in bytes; after_cr is updated for the next piece.
std::size_t count_line_ends(std::string_view bytes, bool& after_cr);

// The offset of the first LF or CR in bytes, or npos.
std::size_t first_line_end(std::string_view bytes);

// Where the last whole line of bytes ends: the offset of its LF or bare CR,
// or npos. A CR that is the last byte is held back, since an LF may follow
// it in the next piece.
std::size_t last_line_end(std::string_view bytes);

// The first line of text without its line end; text is left after the line
// end (one of LF, CRLF or CR).
std::string_view take_line(std::string_view& text);

// The line-end bytes of a piece, passed one after another, with the line
// they lead to: a CSV parser's record ends and quoted line ends are its
// line-end bytes in order, so passing one for each tells the line of every
// record exactly. The next LF and CR are each looked for once, not at every
// byte.
class LineEndScanner {
 public:
  // A new piece whose first byte is on `line`; after_cr as above.
  void start(std::string_view piece, std::size_t line, bool after_cr);
  // Passes the next CR or LF byte and returns its offset; npos when the
  // piece holds no more.
  std::size_t pass_next();
  // Passes every line-end byte before offset; returns how many it passed.
  std::size_t pass_to(std::size_t offset);
  // The line of the byte after the last one passed.
  std::size_t line() const { return line_; }
  // The offset after the last byte passed.
  std::size_t position() const { return position_; }
  // The last byte passed is a CR (or, before any, the piece before ended with one).
  bool after_cr() const { return after_cr_; }

 private:
  std::size_t next_of(char c, std::size_t from) const;
  std::size_t next_end();  // the offset of the next line-end byte, or the size

  std::string_view piece_;
  std::size_t position_ = 0;
  std::size_t next_lf_ = 0;  // the next LF at or after position_ (or the piece's size)
  std::size_t next_cr_ = 0;  // the same for CR
  std::size_t line_ = 1;
  bool after_cr_ = false;
};

}  // namespace voran::series

#include "series/input/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace voran::series {

namespace {

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_mark = "\xFF\xFE";
constexpr std::string_view utf16be_mark = "\xFE\xFF";
constexpr std::string_view replacement = "\xEF\xBF\xBD";

enum class Utf8Stop { end, cut, invalid };

// The length of the valid UTF-8 at the start of text, and why it stops
// there: at the end, at a character cut by the end, or at a byte that begins
// no valid character. beyond_ascii is set when a character of more than one
// byte was met.
std::size_t utf8_prefix(std::string_view text, Utf8Stop& stop, bool& beyond_ascii) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Tables are mostly ASCII: eight bytes at a time while they are.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) break;
    // The lead byte gives the length and the range of the second byte, which
    // shuts out overlong forms, surrogates and what lies beyond U+10FFFF.
    const unsigned lead = p[i];
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead == 0xED) length = 3, high = 0x9F;
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else if (lead == 0xF4) length = 4, high = 0x8F;
    if (length == 0) {
      stop = Utf8Stop::invalid;
      return i;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k == n) {
        stop = Utf8Stop::cut;
        return i;
      }
      const unsigned next = p[i + k];
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
        stop = Utf8Stop::invalid;
        return i;
      }
    }
    beyond_ascii = true;
    i += length;
  }
  stop = Utf8Stop::end;
  return n;
}

std::string byte_text(unsigned char c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

enum class ByteOrder { none, little, big };

// The first bytes that decide the encoding: a mark, or the NULs of UTF-16.
constexpr std::size_t settling_bytes = 4;

// Text of Latin letters in UTF-16 has a NUL in every other byte: the odd
// ones little-endian, the even ones big-endian. Judged by the first two
// characters, whatever the rest holds.
ByteOrder utf16_order_of(std::string_view bytes) {
  if (bytes.size() < settling_bytes) return ByteOrder::none;
  const auto nul = [&](std::size_t i) { return bytes[i] == '\0'; };
  if (!nul(0) && nul(1) && !nul(2) && nul(3)) return ByteOrder::little;
  if (nul(0) && !nul(1) && nul(2) && !nul(3)) return ByteOrder::big;
  return ByteOrder::none;
}

}  // namespace

std::optional<Encoding> encoding_named(std::string_view name) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "auto") return Encoding::automatic;
  if (lower == "utf-8") return Encoding::utf8;
  if (lower == "windows-1252") return Encoding::windows_1252;
  if (lower == "utf-16") return Encoding::utf16;
  return std::nullopt;
}

bool is_utf8(std::string_view text) {
  Utf8Stop stop;
  bool beyond_ascii = false;
  return utf8_prefix(text, stop, beyond_ascii) == text.size();
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  bool beyond_ascii = false;
  for (;;) {
    Utf8Stop stop;
    const std::size_t valid = utf8_prefix(text, stop, beyond_ascii);
    out.append(text.substr(0, valid));
    if (stop == Utf8Stop::end) return out;
    out.append(replacement);
    text.remove_prefix(valid + 1);
  }
}

TextDecoder::TextDecoder(Encoding asked) : asked_(asked) {}

TextDecoder::~TextDecoder() {
  if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

void TextDecoder::open_converter(const char* from) {
  const iconv_t converter = iconv_open("UTF-8", from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    error_ = std::string("cannot convert from ") + from + ": " + std::strerror(errno);
    return;
  }
  converter_ = converter;
}

std::string_view TextDecoder::decode(std::string_view bytes, std::string& out) {
  if (!error_.empty()) return {};
  if (mode_ == Mode::start) {
    pending_.append(bytes);
    // The mark, or the first bytes' NULs, decide the encoding: wait for
    // enough of them, however the stream is cut.
    if (pending_.size() < settling_bytes) return {};
    settle();
    bytes = {};
  }
  return go_on(bytes, out, false);
}

std::string_view TextDecoder::finish(std::string& out) {
  if (!error_.empty()) return {};
  if (mode_ == Mode::start) settle();
  return go_on({}, out, true);
}

void TextDecoder::settle() {
  std::string_view first = pending_;
  auto take_mark = [&](std::string_view mark) {
    if (!first.starts_with(mark)) return false;
    first.remove_prefix(mark.size());
    return true;
  };
  switch (asked_) {
    case Encoding::automatic:
      mode_ = take_mark(utf8_mark)      ? Mode::utf8
              : take_mark(utf16le_mark) ? Mode::utf16le
              : take_mark(utf16be_mark) ? Mode::utf16be
                                        : Mode::undecided;
      // Read as UTF-8 it would be cut at its first NUL.
      if (mode_ == Mode::undecided && utf16_order_of(first) != ByteOrder::none) {
        error_ = "looks like UTF-16 without a byte-order mark: --encoding utf-16 reads it";
        return;
      }
      break;
    case Encoding::utf8:
      take_mark(utf8_mark);
      mode_ = Mode::utf8;
      break;
    case Encoding::windows_1252: mode_ = Mode::windows_1252; break;
    case Encoding::utf16:
      mode_ = Mode::utf16le;
      if (take_mark(utf16be_mark)) mode_ = Mode::utf16be;
      else if (!take_mark(utf16le_mark) && utf16_order_of(first) == ByteOrder::big) mode_ = Mode::utf16be;
      break;
  }
  // What follows the mark waits as the start of the next piece.
  pending_.erase(0, pending_.size() - first.size());
  if (mode_ == Mode::windows_1252) open_converter("WINDOWS-1252");
  if (mode_ == Mode::utf16le) open_converter("UTF-16LE");
  if (mode_ == Mode::utf16be) open_converter("UTF-16BE");
}

std::string_view TextDecoder::go_on(std::string_view bytes, std::string& out, bool last) {
  if (!error_.empty()) return {};
  if (mode_ == Mode::undecided || mode_ == Mode::utf8) return pass_utf8(bytes, out, last);
  out.clear();
  return convert(bytes, out, last);
}

std::string_view TextDecoder::pass_utf8(std::string_view bytes, std::string& out, bool last) {
  std::string_view text = bytes;
  if (!pending_.empty()) {
    joined_.assign(pending_).append(bytes);
    pending_.clear();
    text = joined_;
  }
  Utf8Stop stop;
  bool beyond_ascii = false;
  const std::size_t valid = utf8_prefix(text, stop, beyond_ascii);
  if (mode_ == Mode::undecided && beyond_ascii) seen_utf8_ = true;
  if (stop == Utf8Stop::end) return text;
  if (stop == Utf8Stop::cut && !last) {
    pending_.assign(text.substr(valid));
    return text.substr(0, valid);
  }
  if (mode_ == Mode::undecided && !seen_utf8_) {
    // Not UTF-8, and all before was ASCII, which reads the same in both:
    // a Windows file from here on.
    mode_ = Mode::windows_1252;
    open_converter("WINDOWS-1252");
    if (!error_.empty()) return {};
    out.assign(text.substr(0, valid));
    return convert(text.substr(valid), out, last);
  }
  const auto byte = static_cast<unsigned char>(text[valid]);
  error_ = stop == Utf8Stop::cut ? "the text ends inside a UTF-8 character"
                                 : "not valid UTF-8 (byte " + byte_text(byte) + ")";
  if (mode_ == Mode::undecided && stop == Utf8Stop::invalid)
    error_ += ", though the lines before it are: --encoding windows-1252 reads the file as a Windows one";
  return text.substr(0, valid);
}

std::string_view TextDecoder::convert(std::string_view bytes, std::string& out, bool last) {
  std::string_view text = bytes;
  if (!pending_.empty()) {
    joined_.assign(pending_).append(bytes);
    pending_.clear();
    text = joined_;
  }
  // A Windows-1252 byte becomes at most three bytes of UTF-8, two UTF-16
  // bytes at most three, four (a surrogate pair) four.
  const std::size_t before = out.size();
  out.resize(before + text.size() * 3 + 4);
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* to = out.data() + before;
  std::size_t to_left = out.size() - before;
  const auto converter = static_cast<iconv_t>(converter_);
  while (in_left != 0) {
    if (iconv(converter, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1)) continue;
    if (errno == EINVAL && !last) {
      pending_.assign(in, in_left);
      break;
    }
    const bool windows = mode_ == Mode::windows_1252;
    if (errno == EINVAL)
      error_ = windows ? "the text ends inside a character" : "the text ends inside a UTF-16 character";
    else if (errno == EILSEQ)
      error_ = windows ? "byte " + byte_text(static_cast<unsigned char>(*in)) + " is no Windows-1252 character"
                       : std::string("not valid UTF-16 (an unpaired surrogate)");
    else
      error_ = std::strerror(errno);
    break;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace voran::series

// ime_composition: an input context fed by an input method that draws its
// pre-edit through callbacks (start, draw, caret, done) and commits finished
// text. Each callback becomes the window message that the input-method
// manager would send, and every message carries the composition as it stood
// when it was sent: the context's reads answer from the message last taken,
// so a handler sees the composition of its own message even when later
// callbacks have already arrived.
//
// Pre-edit positions count characters (code points); the reads count UTF-16
// units. Feedback: reverse or highlight marks the target clause; any other
// character is converted text while a target exists, else input text.
// Clauses are the runs of equal attributes.
//
// Needs: ime_manager (the context interface), keyboard_hook (messages).
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ime_manager.h"

namespace voran::platform {

// Feedback bits of one pre-edit character.
inline constexpr std::uint32_t feedback_reverse = 1;
inline constexpr std::uint32_t feedback_underline = 2;
inline constexpr std::uint32_t feedback_highlight = 4;

// UTF-16 text in the desktop's multibyte encoding (UTF-8), as the context
// queries hand it out.
std::string to_utf8(const std::u16string& text);
std::string to_utf8(const std::u32string& text);

// The text of a pre-edit draw: its characters (absent when only the feedback
// of length characters changes) and one feedback per character (empty: none).
struct PreeditText {
  std::optional<std::u32string> characters;
  std::size_t length = 0;
  std::vector<std::uint32_t> feedback;
};

// One pre-edit draw: length characters from first are replaced by text, or
// deleted when there is no text; the caret goes to caret.
struct PreeditDraw {
  std::int32_t caret = 0;
  std::int32_t first = 0;
  std::int32_t length = 0;
  std::optional<PreeditText> text;
};

// How a caret callback moves the caret.
enum class CaretMove { absolute, forward, backward, line_start, line_end };

class PreeditContext final : public InputContext {
 public:
  void start();
  void draw(const PreeditDraw& change);
  void move_caret(CaretMove move, std::int32_t position);
  void done();
  void commit(const std::u32string& text);
  // The input method was switched on or off.
  void set_open(bool open);

  bool composing();
  // The pre-edit as the server left it: "CARET FEEDBACK TEXT", FEEDBACK one
  // digit (the feedback bits) per character, TEXT in UTF-8.
  std::string describe();
  // Sends no message: a pre-edit left by a lost server is forgotten.
  void reset();

  std::int32_t composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) override;
  std::int32_t composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) override;
  bool open_status() override;
  bool next_message(WindowMessage& message) override;

 private:
  // The composition as the reads give it.
  struct Snapshot {
    std::u16string composition;
    std::vector<std::uint8_t> attributes;
    std::vector<std::uint32_t> clauses;
    std::int32_t cursor = 0;
    std::u16string result;
    bool open = false;
  };

  void send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam);
  void send_composition(std::uint32_t flags);
  Snapshot snapshot() const;

  std::mutex mutex_;
  // The pre-edit, one feedback per character.
  std::u32string preedit_;
  std::vector<std::uint32_t> feedback_;
  std::int32_t caret_ = 0;
  std::u32string result_;
  bool composing_ = false;
  bool open_ = false;
  std::deque<std::pair<WindowMessage, Snapshot>> messages_;
  Snapshot current_;
};

}  // namespace voran::platform

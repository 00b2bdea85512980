// The input-method side of the keyboard hook fed by pre-edit callbacks (the
// context the desktop's input method fills): a conversion becomes a change
// with its target clause, a done without a commit the empty change, and the
// full-width reading committed after it lands in the KeyBuffer as ASCII.
#include "console/frame/ime_messages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/frame/ime_overlay.h"
#include "console/ime/input_method.h"
#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "platform/ime_composition.h"

namespace {

using namespace voran;
using platform::PreeditDraw;
using platform::PreeditText;

class PreeditMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_keyboard_state();
    install_keyboard_hook();  // no display: messages arrive only through dispatch
    reset_key_buffer();
    start_input_method();
    platform::set_input_context(&context_);
  }
  void TearDown() override {
    platform::set_input_context(nullptr);
    reset_input_method_overlay();
  }

  // The first count queued events (all without a count), removed, as
  // (message, string, cursor, position, length).
  struct Event {
    int message;
    std::u16string text;
    int cursor, position, length;
    bool operator==(const Event&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Event& e) {
      out << "{message " << e.message << ", " << e.text.size() << " units, cursor " << e.cursor << ", clause "
          << e.position << "+" << e.length << "}";
      return out;
    }
  };
  std::vector<Event> take_events(int count = 1 << 30) {
    std::vector<Event> events;
    while (InputMethod_GetEventNumber() > 0 && count-- > 0) {
      const std::uint16_t* text = InputMethod_GetCurrentEditingString();
      std::u16string copy;
      for (; text != nullptr && *text != 0; ++text) copy += static_cast<char16_t>(*text);
      events.push_back(Event{InputMethod_GetCurrentMessage(), copy, InputMethod_GetCurrentCursorPosition(),
                             InputMethod_GetCurrentCompositionPosition(),
                             InputMethod_GetCurrentCompositionLength()});
      InputMethod_MoveNextEvent();
    }
    return events;
  }

  std::vector<std::pair<int, int>> keystrokes() {
    std::vector<std::pair<int, int>> result;
    int head = low_memory[key_buffer_head];
    const int tail = low_memory[key_buffer_tail];
    while (head != tail) {
      result.emplace_back(low_memory[0x400 + head], low_memory[0x400 + head + 1]);
      head = head + 2 == 62 ? 30 : head + 2;
    }
    return result;
  }

  platform::PreeditContext context_;
};

constexpr std::uint32_t reverse = platform::feedback_reverse;
constexpr std::uint32_t underline = platform::feedback_underline;

PreeditDraw replace(std::int32_t old_length, std::u32string text, std::vector<std::uint32_t> feedback,
                    std::int32_t caret) {
  std::size_t length = text.size();
  return PreeditDraw{caret, 0, old_length, PreeditText{std::move(text), length, std::move(feedback)}};
}

TEST_F(PreeditMessagesTest, AConversionShowsItsTargetClauseAndTheCommitTypesTheReading) {
  // A character beyond 16 bits and "y" the target clause between plain "x"
  // and "z", the caret after "x".
  context_.start();
  context_.draw(replace(0, U"x\U00020BB7yz", {underline, reverse, reverse, underline}, 1));
  deliver_input_method_messages();
  EXPECT_EQ(composition_state.load(), 1);
  EXPECT_EQ(take_events(), (std::vector<Event>{{INPUT_METHOD_MESSAGE_CHANGE, u"x\U00020BB7yz", 1, 1, 3}}))
      << "positions count 16-bit units: the clause after x is three units long";

  // The common order of a commit: the pre-edit cleared, done, then the text.
  context_.draw(replace(4, U"\uFF14\uFF12\uFF0E\uFF15", {reverse, reverse, reverse, reverse}, 4));
  context_.draw(PreeditDraw{0, 0, 4, std::nullopt});
  context_.done();
  context_.commit(U"\uFF14\uFF12\uFF0E\uFF15");
  deliver_input_method_messages();
  EXPECT_EQ(composition_state.load(), 2);
  ASSERT_EQ(InputMethod_GetEventNumber(), 4);
  EXPECT_EQ(take_events(3), (std::vector<Event>{{INPUT_METHOD_MESSAGE_CHANGE, u"\uFF14\uFF12\uFF0E\uFF15", 4, 0, 4},
                                                {INPUT_METHOD_MESSAGE_CHANGE, u"", 0, 0, 0},
                                                {INPUT_METHOD_MESSAGE_CHANGE, u"", 0, 0, 0}}))
      << "the full-width reading as the target, the emptied pre-edit, the end's empty change";

  // The committed text goes through the keyboard translation: ASCII keystrokes.
  ASSERT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_MESSAGE_RESULT);
  input_method_event_pass();
  EXPECT_EQ(keystrokes(), (std::vector<std::pair<int, int>>{{'4', 5}, {'2', 3}, {'.', 0x34}, {'5', 6}}));
}

}  // namespace

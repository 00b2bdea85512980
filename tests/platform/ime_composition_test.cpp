// Pre-edit callbacks become the input-method manager's window messages, each
// with the composition as it stood when it was sent: strings (with a
// character outside the 16-bit range), feedback arrays, clauses, carets,
// empty pre-edits, done without a commit and commits inside and outside a
// composition.
#include "platform/ime_composition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace voran::platform;

// The components a composition-string message carries; a commit inside a composition adds
// gcs_resultstr to these, and a commit outside one carries gcs_resultstr alone.
constexpr std::uint32_t parts = gcs_compstr | gcs_compattr | gcs_compclause | gcs_cursorpos;
constexpr std::uint32_t underline = feedback_underline;
constexpr std::uint32_t reverse = feedback_reverse;

// A message and what the context's reads give while it is the current one.
struct Seen {
  std::uint32_t message;
  // The message's l_param, which names the components the message carries.
  std::int64_t flags;
  std::u16string composition;
  std::vector<std::uint8_t> attributes;
  std::vector<std::uint32_t> clauses;
  // Read with composition_units(gcs_cursorpos, nullptr, 0), which answers the caret position
  // itself rather than a size.
  std::int32_t cursor;
  std::u16string result;

  // The defaulted comparison checks every member, so EXPECT_EQ fails on any difference in the
  // snapshot.
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << "{message " << std::hex << seen.message << " flags " << seen.flags << std::dec << " \"";
  for (char16_t unit : seen.composition) out << (unit < 0x80 ? std::string(1, char(unit)) : "\\u" + std::to_string(unit));
  out << "\" attributes";
  for (int a : seen.attributes) out << ' ' << a;
  out << " clauses";
  for (auto c : seen.clauses) out << ' ' << c;
  out << " cursor " << seen.cursor << " result of " << seen.result.size() << " units}";
  return out;
}

template <typename Item>
std::vector<Item> read(InputContext& context, std::uint32_t index) {
  // A null buffer of length zero asks only for the size in bytes, and the second call fills the
  // vector; for example, 12 bytes of clauses become 3 uint32 entries.
  std::int32_t bytes = context.composition_units(index, nullptr, 0);
  std::vector<Item> items(static_cast<std::size_t>(bytes) / sizeof(Item));
  if (bytes > 0) context.composition_units(index, items.data(), static_cast<std::uint32_t>(bytes));
  return items;
}

std::vector<Seen> drain(PreeditContext& context) {
  std::vector<Seen> seen;
  WindowMessage message;
  // Each message taken becomes the current one, and all reads happen before the next is taken, so
  // the snapshot shows the composition as it stood when that message was sent.
  while (context.next_message(message)) {
    auto composition = read<char16_t>(context, gcs_compstr);
    auto result = read<char16_t>(context, gcs_resultstr);
    seen.push_back(Seen{message.message, message.l_param, {composition.begin(), composition.end()},
                        read<std::uint8_t>(context, gcs_compattr), read<std::uint32_t>(context, gcs_compclause),
                        context.composition_units(gcs_cursorpos, nullptr, 0), {result.begin(), result.end()}});
  }
  return seen;
}

// Builds a draw that replaces old_length characters from position 0 with text, covers the whole
// text with feedback and puts the caret at caret.
PreeditDraw replace_all(std::int32_t old_length, std::u32string text, std::vector<std::uint32_t> feedback,
                        std::int32_t caret) {
  std::size_t length = text.size();
  return PreeditDraw{caret, 0, old_length, PreeditText{std::move(text), length, std::move(feedback)}};
}

// The start and a plain end carry no components and leave every read empty.
Seen start{wm_ime_startcomposition, 0, u"", {}, {}, 0, u""};
Seen end_plain{wm_ime_endcomposition, 0, u"", {}, {}, 0, u""};

struct Case {
  const char* name;
  std::function<void(PreeditContext&)> steps;
  std::vector<Seen> expected;
};

const std::vector<Case> cases = {
    {"typing shows input text as one clause with the caret",
     [](PreeditContext& c) {
       c.start();
       // With no reverse or highlight feedback, every character is input (0) and the pre-edit is
       // one clause {0, 2}.
       c.draw(replace_all(0, U"\u304D\u3087", {underline, underline}, 2));
     },
     {start, {wm_ime_composition, parts, u"\u304D\u3087", {0, 0}, {0, 2}, 2, u""}}},
    {"a conversion: the reversed clause is the target, the rest converted",
     [](PreeditContext& c) {
       c.start();
       // The reversed run is the target (1) and the rest is converted (2); a clause boundary falls
       // wherever the attribute changes, giving {0, 3, 7}.
       c.draw(replace_all(0, U"\u4ECA\u65E5\u306F\u3044\u3044\u5929\u6C17",
                          {reverse, reverse, reverse, underline, underline, underline, underline}, 0));
     },
     {start,
      {wm_ime_composition, parts, u"\u4ECA\u65E5\u306F\u3044\u3044\u5929\u6C17", {1, 1, 1, 2, 2, 2, 2}, {0, 3, 7}, 0,
       u""}}},
    {"highlight marks the target too; a target in the middle makes three clauses",
     [](PreeditContext& c) {
       c.start();
       // Highlight counts as target, and the unmarked last character becomes converted like the
       // underlined first, giving {2, 1, 1, 2} and clauses {0, 1, 3, 4}.
       c.draw(replace_all(0, U"abcd", {underline, feedback_highlight, feedback_highlight, 0}, 4));
     },
     {start, {wm_ime_composition, parts, u"abcd", {2, 1, 1, 2}, {0, 1, 3, 4}, 4, u""}}},
    {"a character beyond 16 bits takes two units: attributes, clauses and caret count units",
     [](PreeditContext& c) {
       c.start();
       // U+20BB7 becomes a surrogate pair, so both its units take attribute 1 and the caret after
       // it, 1 in characters, reads as unit 2.
       c.draw(replace_all(0, U"\U00020BB7a", {reverse, underline}, 1));
     },
     {start, {wm_ime_composition, parts, u"\U00020BB7a", {1, 1, 2}, {0, 2, 3}, 2, u""}}},
    {"a draw replaces, deletes and changes only feedback, in place",
     [](PreeditContext& c) {
       c.start();
       // Trace: "abc" with caret 3, then "ac" with caret 1, then "axyc" with caret 2, then a
       // feedback-only change that makes "a" the target and turns the rest into converted text.
       c.draw(replace_all(0, U"abc", {}, 3));
       c.draw(PreeditDraw{1, 1, 1, std::nullopt});                                   // delete "b"
       c.draw(PreeditDraw{2, 1, 0, PreeditText{U"xy", 2, {underline, underline}}});  // insert "xy"
       c.draw(PreeditDraw{0, 0, 0, PreeditText{std::nullopt, 1, {reverse}}});        // "a" the target
     },
     {start,
      {wm_ime_composition, parts, u"abc", {0, 0, 0}, {0, 3}, 3, u""},
      {wm_ime_composition, parts, u"ac", {0, 0}, {0, 2}, 1, u""},
      {wm_ime_composition, parts, u"axyc", {0, 0, 0, 0}, {0, 4}, 2, u""},
      {wm_ime_composition, parts, u"axyc", {1, 2, 2, 2}, {0, 1, 4}, 0, u""}}},
    {"out-of-range positions are held to the pre-edit",
     [](PreeditContext& c) {
       c.start();
       // A caret of 9 on a two-character pre-edit is held to 2.
       c.draw(replace_all(0, U"ab", {}, 9));
       // A caret of -3 becomes 0, a start of 5 becomes 2 and a length of 7 becomes 0, so "c" is
       // appended.
       c.draw(PreeditDraw{-3, 5, 7, PreeditText{U"c", 1, {}}});
     },
     {start,
      {wm_ime_composition, parts, u"ab", {0, 0}, {0, 2}, 2, u""},
      {wm_ime_composition, parts, u"abc", {0, 0, 0}, {0, 3}, 0, u""}}},
    {"caret callbacks move the caret and redraw",
     [](PreeditContext& c) {
       c.start();
       c.draw(replace_all(0, U"abcd", {}, 4));
       // The caret goes 1, 2 (forward), 0 (line start), 0 (backward cannot go below 0), then 4
       // (line end); each move sends its own message.
       c.move_caret(CaretMove::absolute, 1);
       c.move_caret(CaretMove::forward, 0);
       c.move_caret(CaretMove::line_start, 0);
       c.move_caret(CaretMove::backward, 0);
       c.move_caret(CaretMove::line_end, 0);
     },
     {start,
      {wm_ime_composition, parts, u"abcd", {0, 0, 0, 0}, {0, 4}, 4, u""},
      {wm_ime_composition, parts, u"abcd", {0, 0, 0, 0}, {0, 4}, 1, u""},
      {wm_ime_composition, parts, u"abcd", {0, 0, 0, 0}, {0, 4}, 2, u""},
      {wm_ime_composition, parts, u"abcd", {0, 0, 0, 0}, {0, 4}, 0, u""},
      {wm_ime_composition, parts, u"abcd", {0, 0, 0, 0}, {0, 4}, 0, u""},
      {wm_ime_composition, parts, u"abcd", {0, 0, 0, 0}, {0, 4}, 4, u""}}},
    {"an emptied pre-edit has no clauses; done without a commit has no result",
     [](PreeditContext& c) {
       c.start();
       c.draw(replace_all(0, U"k", {underline}, 1));
       // Deleting the only character leaves no clauses at all, not {0}.
       c.draw(PreeditDraw{0, 0, 1, std::nullopt});
       c.done();
     },
     {start,
      {wm_ime_composition, parts, u"k", {0}, {0, 1}, 1, u""},
      {wm_ime_composition, parts, u"", {}, {}, 0, u""},
      end_plain}},
    {"the common order of a commit: the pre-edit is cleared, done, then the text",
     [](PreeditContext& c) {
       c.start();
       c.draw(replace_all(0, U"\uFF14\uFF13", {reverse, reverse}, 2));
       c.draw(PreeditDraw{0, 0, 2, std::nullopt});
       c.done();
       // This commit comes after done, outside the composition, so its message carries only
       // gcs_resultstr and has no start or end around it.
       c.commit(U"\uFF14\uFF13");
     },
     {start,
      {wm_ime_composition, parts, u"\uFF14\uFF13", {1, 1}, {0, 2}, 2, u""},
      {wm_ime_composition, parts, u"", {}, {}, 0, u""},
      end_plain,
      {wm_ime_composition, gcs_resultstr, u"", {}, {}, 0, u"\uFF14\uFF13"}}},
    {"a commit inside the composition carries the rest of the pre-edit; its end keeps the result",
     [](PreeditContext& c) {
       c.start();
       c.draw(replace_all(0, U"ab", {reverse, underline}, 2));
       // A commit inside the composition carries the pre-edit as it stands, and the result "A"
       // stays readable through the later draw and the end.
       c.commit(U"A");
       c.draw(replace_all(2, U"b", {underline}, 1));
       c.done();
     },
     {start,
      {wm_ime_composition, parts, u"ab", {1, 2}, {0, 1, 2}, 2, u""},
      {wm_ime_composition, gcs_resultstr | parts, u"ab", {1, 2}, {0, 1, 2}, 2, u"A"},
      {wm_ime_composition, parts, u"b", {0}, {0, 1}, 1, u"A"},
      {wm_ime_endcomposition, 0, u"", {}, {}, 0, u"A"}}},
    {"a draw without a start starts; a second composition starts without the old result",
     [](PreeditContext& c) {
       // This draw comes with no start, so a start message is queued ahead of it.
       c.draw(replace_all(0, U"a", {}, 1));
       c.commit(U"A");
       c.done();
       // A new start clears the previous result, so the second end reads an empty one.
       c.start();
       c.done();
     },
     {start,
      {wm_ime_composition, parts, u"a", {0}, {0, 1}, 1, u""},
      {wm_ime_composition, gcs_resultstr | parts, u"a", {0}, {0, 1}, 1, u"A"},
      {wm_ime_endcomposition, 0, u"", {}, {}, 0, u"A"},
      start,
      end_plain}},
    {"done and caret outside a composition, and an empty commit, send nothing",
     [](PreeditContext& c) {
       // None of these three calls queues a message.
       c.done();
       c.move_caret(CaretMove::forward, 0);
       c.commit(U"");
     },
     {}},
};

TEST(PreeditContext, CallbacksBecomeWindowMessages) {
  // Each case gets a fresh context, and SCOPED_TRACE names the failing case.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PreeditContext context;
    test.steps(context);
    EXPECT_EQ(drain(context), test.expected);
  }
}

TEST(PreeditContext, ReadsAnswerForTheMessageTakenNotForLaterCallbacks) {
  PreeditContext context;
  context.start();
  context.draw(replace_all(0, U"ab", {}, 2));
  context.draw(replace_all(2, U"xyz", {}, 3));
  WindowMessage message;
  ASSERT_TRUE(context.next_message(message));
  ASSERT_TRUE(context.next_message(message));
  // After two messages the current one is the first draw, so the read answers 4 bytes for the two
  // units of "ab", not 6 for "xyz".
  EXPECT_EQ(context.composition_units(gcs_compstr, nullptr, 0), 4) << "the first draw, not the second";
  // The multibyte form counts UTF-8 bytes: 2 for "ab".
  EXPECT_EQ(context.composition_bytes(gcs_compstr, nullptr, 0), 2);
  char text[8] = {};
  EXPECT_EQ(context.composition_bytes(gcs_compstr, text, 1), 1) << "at most the buffer";
  EXPECT_EQ(text[0], 'a');
  // The attributes give ime_no_data through the multibyte form, and an unknown index gives it
  // through either form.
  EXPECT_EQ(context.composition_bytes(gcs_compattr, nullptr, 0), ime_no_data);
  EXPECT_EQ(context.composition_units(0x4000, nullptr, 0), ime_no_data);
}

TEST(PreeditContext, MultibyteReadsGiveUtf8) {
  PreeditContext context;
  context.start();
  context.draw(replace_all(0, U"\u304B\U00020BB7", {}, 2));
  context.commit(U"\u00E9");
  WindowMessage message;
  // Drains to the last message, the commit, which carries both the pre-edit and the result.
  while (context.next_message(message)) {
  }
  std::string text(7, '\0');
  // The hiragana encodes as 3 bytes and U+20BB7 as 4, so the pre-edit takes 7 bytes in all.
  ASSERT_EQ(context.composition_bytes(gcs_compstr, text.data(), 7), 7);
  EXPECT_EQ(text, "\xE3\x81\x8B\xF0\xA0\xAE\xB7");
  EXPECT_EQ(context.composition_bytes(gcs_resultstr, nullptr, 0), 2);
  // The caret after both characters reads as 3, the UTF-16 unit count (1 + 2), not the 7 UTF-8
  // bytes.
  EXPECT_EQ(context.composition_bytes(gcs_cursorpos, nullptr, 0), 3);
}

TEST(PreeditContext, OpenStatusIsNotifiedOnChangeOnly) {
  PreeditContext context;
  // Setting the same status again is no change, so it queues no second notification.
  context.set_open(true);
  context.set_open(true);
  context.set_open(false);
  WindowMessage message;
  ASSERT_TRUE(context.next_message(message));
  EXPECT_EQ(message.message, wm_ime_notify);
  EXPECT_EQ(message.w_param, imn_setopenstatus);
  // open_status answers as of the current message: true for the first notification, false for the
  // second.
  EXPECT_TRUE(context.open_status());
  ASSERT_TRUE(context.next_message(message));
  EXPECT_FALSE(context.open_status());
  EXPECT_FALSE(context.next_message(message));
}

TEST(PreeditContext, ResetForgetsThePreeditSilently) {
  PreeditContext context;
  context.start();
  context.draw(replace_all(0, U"ab", {}, 2));
  // The reset queues no message and leaves the context not composing, so the following done sends
  // no end.
  context.reset();
  EXPECT_FALSE(context.composing());
  context.done();
  WindowMessage message;
  int count = 0;
  while (context.next_message(message)) ++count;
  EXPECT_EQ(count, 2) << "the start and the draw; no end after the reset";
}

// The trace's account of the pre-edit, which the end-to-end tests compare
// with the overlay: the latest state, not the first draw's.
TEST(PreeditContext, DescribeGivesCaretFeedbackAndText) {
  PreeditContext context;
  // With nothing drawn the description is caret 0, no feedback digits and no text.
  EXPECT_EQ(context.describe(), "0  ");
  context.start();
  context.draw(replace_all(0, U"\u304D\u3087", {underline, underline}, 2));
  // Replaces both old characters; the feedback reads one digit per character: reverse 1, reverse
  // with underline 3, highlight 4.
  context.draw(replace_all(2, U"\u4ECA\u65E5x", {reverse, reverse | underline, feedback_highlight}, 1));
  EXPECT_EQ(context.describe(), "1 134 \u4ECA\u65E5x");
}

}  // namespace

// The input context stand-in: the desktop without an input method, and the
// fake context read the way the window-message side reads it (size, then data).
#include "platform/ime_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_input_context.h"

namespace {

using namespace voran::platform;

TEST(ImeManager, DefaultContextHoldsNoComposition) {
  // Passing nullptr selects the default context.
  set_input_context(nullptr);
  InputContext& context = input_context();
  // Every component answers 0 through both the unit and the byte form.
  for (std::uint32_t index : {gcs_compstr, gcs_compattr, gcs_compclause, gcs_cursorpos, gcs_resultstr}) {
    EXPECT_EQ(context.composition_bytes(index, nullptr, 0), 0) << index;
    EXPECT_EQ(context.composition_units(index, nullptr, 0), 0) << index;
  }
  EXPECT_FALSE(context.open_status());
  WindowMessage message;
  EXPECT_FALSE(context.next_message(message));
}

TEST(ImeManager, FakeContextAnswersSizeQueriesAndCopiesAtMostTheBuffer) {
  FakeInputContext fake;
  fake.set_composition(u"\u304B\u3093a", {0, 1, 1}, {0, 1, 3}, 2);
  fake.set_result(u"\u00E9");
  set_input_context(&fake);
  InputContext& context = input_context();
  ASSERT_EQ(&context, &fake);

  // Three UTF-16 units take 6 bytes.
  EXPECT_EQ(context.composition_units(gcs_compstr, nullptr, 0), 6);
  std::vector<char16_t> text(3);
  EXPECT_EQ(context.composition_units(gcs_compstr, text.data(), 6), 6);
  EXPECT_EQ(std::u16string(text.begin(), text.end()), u"\u304B\u3093a");
  char16_t first = 0;
  // A 2-byte buffer receives only the first unit.
  EXPECT_EQ(context.composition_units(gcs_compstr, &first, 2), 2);
  EXPECT_EQ(first, u'\u304B');

  EXPECT_EQ(context.composition_units(gcs_compattr, nullptr, 0), 3);
  // Three uint32 clause boundaries take 12 bytes.
  EXPECT_EQ(context.composition_units(gcs_compclause, nullptr, 0), 12);
  std::uint32_t clauses[3] = {};
  EXPECT_EQ(context.composition_units(gcs_compclause, clauses, 12), 12);
  EXPECT_EQ(clauses[2], 3u);
  // The cursor query answers the caret position, 2, not a size.
  EXPECT_EQ(context.composition_units(gcs_cursorpos, nullptr, 0), 2);
  EXPECT_EQ(context.composition_units(0x4000, nullptr, 0), ime_no_data);

  // The multibyte form counts encoded bytes: two three-byte kana and "a".
  EXPECT_EQ(context.composition_bytes(gcs_compstr, nullptr, 0), 7);
  // é takes 2 bytes in UTF-8.
  EXPECT_EQ(context.composition_bytes(gcs_resultstr, nullptr, 0), 2);
  fake.set_result(u"");
  EXPECT_EQ(context.composition_bytes(gcs_resultstr, nullptr, 0), 0);

  fake.set_open(true);
  EXPECT_TRUE(context.open_status());
  // Sent messages come out in the order they were sent.
  fake.send(wm_ime_notify, imn_setopenstatus, 0);
  fake.send(wm_ime_startcomposition, 0, 0);
  WindowMessage message;
  ASSERT_TRUE(context.next_message(message));
  EXPECT_EQ(message.message, wm_ime_notify);
  EXPECT_EQ(message.w_param, imn_setopenstatus);
  ASSERT_TRUE(context.next_message(message));
  EXPECT_EQ(message.message, wm_ime_startcomposition);
  EXPECT_FALSE(context.next_message(message));
  // The fake is a local object, so it is unset here to keep later tests from reaching it after it
  // is destroyed.
  set_input_context(nullptr);
}

}  // namespace

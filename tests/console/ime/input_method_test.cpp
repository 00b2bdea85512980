// The input-method library: the event queue, its error results and texts, the
// life cycle with and without a backend, and loading it into another program.
#include "console/ime/input_method.h"

#include <SDL/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Copies a zero-terminated string of 16-bit units for comparison; a null pointer gives an empty
// string, so null and empty look alike here, which is why the tests check the pointer separately.
std::u16string text_of(const std::uint16_t* text) {
  std::u16string result;
  if (text == nullptr) return result;
  while (*text != 0) result.push_back(static_cast<char16_t>(*text++));
  return result;
}

// Only a view of text's buffer: a temporary such as units(u"a") stays valid just for the call it
// is passed to.
const std::uint16_t* units(const std::u16string& text) {
  return reinterpret_cast<const std::uint16_t*>(text.c_str());
}

// Each test starts with the library quit and SDL's Unicode translation off, so Init switching it
// on and Quit restoring it can both be observed.
class InputMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputMethod_Quit();
    SDL_EnableUNICODE(0);
  }
  void TearDown() override { InputMethod_Quit(); }
};

TEST_F(InputMethodTest, EmptyQueueReportsMessageNotFoundAndZeroValues) {
  // A different error text is set first, so the check below shows that reading an empty queue
  // writes its own message.
  SDL_SetError("something else");
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  // 5 is what the getter returns when the queue holds nothing, not a message kind; the same value
  // is read once the last event has been removed.
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 5);
  EXPECT_STREQ(SDL_GetError(), "Message is not found");
  // With no current event, every field getter gives null or zero.
  EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
  EXPECT_EQ(InputMethod_GetCurrentChar(), 0);
  EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 0);
  EXPECT_EQ(InputMethod_GetCurrentCompositionPosition(), 0);
  EXPECT_EQ(InputMethod_GetCurrentCompositionLength(), 0);
  InputMethod_MoveNextEvent();  // nothing to remove
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

TEST_F(InputMethodTest, EventsComeOutFirstInFirstOutWithTheirData) {
  std::u16string change = u"\u304B\u3093\u5B57";
  std::u16string result = u"\uFF11\uFF12";
  // ON keeps neither its text nor its numbers: its expected row has no string and zero cursor and
  // composition values.
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_ON, units(u"ignored"), 7, 8, 9), 0);
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, units(change), 2, 1, 2), 0);
  // RESULT keeps its text but drops its three numbers, as its expected row shows.
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_RESULT, units(result), 4, 5, 6), 0);
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_OFF, nullptr, 1, 1, 1), 0);
  // The queue keeps copies: the caller's buffers may change at once.
  change[0] = u'X';
  result[0] = u'Y';
  EXPECT_EQ(InputMethod_GetEventNumber(), 4);

  // One row per posted event, in posting order; message is the number the getter returns, pairing
  // ON, CHANGE, RESULT and OFF with 0 to 3.
  struct Expected {
    int message;
    std::u16string text;
    bool has_text;
    int cursor, position, length;
  };
  const std::vector<Expected> expected = {
      {0, u"", false, 0, 0, 0},
      {1, u"\u304B\u3093\u5B57", true, 2, 1, 2},
      {2, u"\uFF11\uFF12", true, 0, 0, 0},
      {3, u"", false, 0, 0, 0},
  };
  int remaining = 4;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.message);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), e.message);
    EXPECT_EQ(InputMethod_GetCurrentEditingString() != nullptr, e.has_text);
    EXPECT_EQ(text_of(InputMethod_GetCurrentEditingString()), e.text);
    EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), e.cursor);
    EXPECT_EQ(InputMethod_GetCurrentCompositionPosition(), e.position);
    EXPECT_EQ(InputMethod_GetCurrentCompositionLength(), e.length);
    // The character is 0 for each of these, since none of them is a character message.
    EXPECT_EQ(InputMethod_GetCurrentChar(), 0);
    InputMethod_MoveNextEvent();
    EXPECT_EQ(InputMethod_GetEventNumber(), --remaining);
  }
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 5);
  // The emptied queue takes new events again at its head.
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, units(u""), 0, 0, 0), 0);
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 1);
  EXPECT_EQ(text_of(InputMethod_GetCurrentEditingString()), u"");
  EXPECT_NE(InputMethod_GetCurrentEditingString(), nullptr);
}

TEST_F(InputMethodTest, PostEventRejectsMissingStringsAndUnknownMessages) {
  struct Case {
    int message;
    int result;
    const char* text;
  };
  // Each case gives a message value, the expected result and the SDL error text: 3 for a
  // text-carrying message with null text, 4 for a value the poster refuses.
  const Case cases[] = {
      {1, 3, "post INPUT_METHOD_MESSAGE_CHANGE: Editing string is NULL"},
      {2, 3, "post INPUT_METHOD_MESSAGE_RESULT: Editing string is NULL"},
      {4, 4, "post message: unknown message"},
      {5, 4, "post message: unknown message"},
      {-1, 4, "post message: unknown message"},
  };
  // One queued event, so each refused post below can be seen to leave the count at 1.
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_ON, nullptr, 0, 0, 0), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SDL_SetError("untouched");
    EXPECT_EQ(InputMethod_PostEvent(c.message, nullptr, 1, 2, 3), c.result);
    EXPECT_STREQ(SDL_GetError(), c.text);
    EXPECT_EQ(InputMethod_GetEventNumber(), 1);
  }
  // A character message is not posted even with a string.
  EXPECT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHAR, units(u"a"), 0, 0, 0), 4);
  EXPECT_EQ(InputMethod_GetEventNumber(), 1);
  // The queued ON event is still at the head, untouched by the refusals.
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 0);
}

TEST_F(InputMethodTest, InitWithoutBackendRunsAloneAndSwitchesUnicodeOn) {
  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_ON, nullptr, 0, 0, 0), 0);
  // Posting works before Init, and the library starts out not valid.
  EXPECT_FALSE(voran::input_method_valid());
  // Without a backend Init succeeds with 0; a second Init returns 1 and changes nothing.
  EXPECT_EQ(InputMethod_Init(), 0);
  EXPECT_TRUE(voran::input_method_valid());
  EXPECT_EQ(InputMethod_GetEventNumber(), 0) << "Init starts with an empty queue";
  // SDL_EnableUNICODE(-1) only queries the current setting without changing it.
  EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
  EXPECT_EQ(InputMethod_Init(), 1);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);

  // With no backend both calls fail with 6 and this text, and the valid state is left as it was.
  for (auto call : {InputMethod_Validate, InputMethod_Invalidate}) {
    SDL_SetError("untouched");
    EXPECT_EQ(call(), 6);
    EXPECT_STREQ(SDL_GetError(), "Input method is no init");
  }
  EXPECT_TRUE(voran::input_method_valid());

  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_OFF, nullptr, 0, 0, 0), 0);
  // Reset with no backend returns 0 and empties the queue.
  EXPECT_EQ(InputMethod_Reset(), 0);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);

  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_OFF, nullptr, 0, 0, 0), 0);
  // Quit empties the queue, clears the valid state and restores SDL's Unicode setting.
  InputMethod_Quit();
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  EXPECT_FALSE(voran::input_method_valid());
  EXPECT_EQ(SDL_EnableUNICODE(-1), 0) << "Quit restores the setting in force before Init";
  EXPECT_EQ(InputMethod_Init(), 0) << "a quit library starts again";
}

// A backend whose entry points count their calls and return chosen results.
struct Backend {
  // Results each entry point hands back; a test sets them before the call it targets.
  static inline int available_result = 1, init_result = 0, reset_result = 0;
  static inline int validate_result = 0, invalidate_result = 0;
  static inline int init_calls = 0, quit_calls = 0, reset_calls = 0, validate_calls = 0, invalidate_calls = 0;
  // The zero-terminated 16-bit name that GetInputMethodName should return while this backend is in
  // use.
  static inline const std::uint16_t name[] = {u'T', u'e', u's', u't', 0};

  // The counters and results are static and shared by all tests, so the fixture calls this in
  // SetUp to keep one test from leaking into the next.
  static void clear() {
    available_result = 1;
    init_result = reset_result = validate_result = invalidate_result = 0;
    init_calls = quit_calls = reset_calls = validate_calls = invalidate_calls = 0;
  }
  // Builds a record of captureless lambdas, which convert to plain function pointers; each one
  // reads the static results at call time, so a test can change them after the record is made.
  static InputMethod_Bootstrap record() {
    InputMethod_Bootstrap bootstrap{};
    bootstrap.available = [] { return static_cast<std::int32_t>(available_result); };
    bootstrap.init = [] { ++init_calls; return static_cast<std::int32_t>(init_result); };
    bootstrap.quit = [] { ++quit_calls; };
    bootstrap.reset = [] { ++reset_calls; return static_cast<std::int32_t>(reset_result); };
    bootstrap.validate = [] { ++validate_calls; return static_cast<std::int32_t>(validate_result); };
    bootstrap.invalidate = [] { ++invalidate_calls; return static_cast<std::int32_t>(invalidate_result); };
    bootstrap.name = []() -> const std::uint16_t* { return name; };
    return bootstrap;
  }
};

class InputMethodBackendTest : public InputMethodTest {
 protected:
  void SetUp() override {
    InputMethodTest::SetUp();
    Backend::clear();
  }
};

// 540 bytes, with available first and name placed after six pointers, so the seven entry points
// sit at the front of the record.
TEST_F(InputMethodBackendTest, RecordIsSevenEntryPointsIn540Bytes) {
  EXPECT_EQ(sizeof(InputMethod_Bootstrap), 540u);
  EXPECT_EQ(offsetof(InputMethod_Bootstrap, available), 0u);
  EXPECT_EQ(offsetof(InputMethod_Bootstrap, name), 6 * sizeof(void*));
}

TEST_F(InputMethodBackendTest, UnavailableBootstrapIsInvalid) {
  Backend::available_result = 0;
  // 11 means the record was refused: available returning 0 stops the start before init is ever
  // called.
  EXPECT_EQ(InputMethod_InitFromOther(Backend::record()), 11);
  EXPECT_STREQ(SDL_GetError(), "Bootstrap is invalid");
  EXPECT_EQ(Backend::init_calls, 0);
  EXPECT_FALSE(voran::input_method_valid());

  // A record of null pointers is refused in the same way.
  InputMethod_Bootstrap empty{};
  EXPECT_EQ(InputMethod_InitFromOther(empty), 11);
}

TEST_F(InputMethodBackendTest, FailingInitIsReturnedAndRestoresUnicode) {
  Backend::init_result = 7;
  // A non-zero init result is passed straight back; Unicode stays off and the library stays not
  // valid.
  EXPECT_EQ(InputMethod_InitFromOther(Backend::record()), 7);
  EXPECT_EQ(SDL_EnableUNICODE(-1), 0);
  EXPECT_FALSE(voran::input_method_valid());
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
  Backend::init_result = 0;
  EXPECT_EQ(InputMethod_InitFromOther(Backend::record()), 0) << "a failed start leaves the library free";
}

TEST_F(InputMethodBackendTest, OwnedBackendServesItsEntryPoints) {
  ASSERT_EQ(InputMethod_InitFromOther(Backend::record()), 0);
  EXPECT_EQ(Backend::init_calls, 1);
  EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
  EXPECT_EQ(text_of(InputMethod_GetInputMethodName()), u"Test");

  // A second start by either call returns 1 without calling the backend's init again.
  EXPECT_EQ(InputMethod_InitFromOther(Backend::record()), 1);
  EXPECT_STREQ(SDL_GetError(), "Input method is already inited");
  EXPECT_EQ(InputMethod_Init(), 1);
  EXPECT_EQ(Backend::init_calls, 1);

  // Valid after start: validating again is refused without asking the backend.
  EXPECT_EQ(InputMethod_Validate(), 8);
  EXPECT_EQ(Backend::validate_calls, 0);

  // A refused invalidation keeps the library valid.
  Backend::invalidate_result = 3;
  // Invalidate asks the backend and returns its answer; only a 0 result clears the valid state.
  EXPECT_EQ(InputMethod_Invalidate(), 3);
  EXPECT_TRUE(voran::input_method_valid());
  Backend::invalidate_result = 0;
  EXPECT_EQ(InputMethod_Invalidate(), 0);
  EXPECT_FALSE(voran::input_method_valid());
  // Already invalid: 9 is returned without a backend call, so the call count stays at 2.
  EXPECT_EQ(InputMethod_Invalidate(), 9);
  EXPECT_EQ(Backend::invalidate_calls, 2);

  Backend::validate_result = 4;
  // From the invalid state Validate does ask the backend; its 4 is returned and the state stays
  // invalid.
  EXPECT_EQ(InputMethod_Validate(), 4);
  EXPECT_FALSE(voran::input_method_valid());
  Backend::validate_result = 0;
  EXPECT_EQ(InputMethod_Validate(), 0);
  EXPECT_TRUE(voran::input_method_valid());

  ASSERT_EQ(InputMethod_PostEvent(INPUT_METHOD_MESSAGE_ON, nullptr, 0, 0, 0), 0);
  Backend::reset_result = 12;
  // The queue is emptied whatever the backend answers: 12 is returned, yet the count below is 0.
  EXPECT_EQ(InputMethod_Reset(), 12);
  EXPECT_EQ(Backend::reset_calls, 1);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);

  InputMethod_Quit();
  EXPECT_EQ(Backend::quit_calls, 1);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
  EXPECT_EQ(SDL_EnableUNICODE(-1), 0);
  // After Quit, Validate reports 6 again, as before any start.
  EXPECT_EQ(InputMethod_Validate(), 6);
  InputMethod_Quit();
  EXPECT_EQ(Backend::quit_calls, 1) << "a forgotten backend is not quit twice";
}

// Another program loads the library on its own: a fresh copy in a namespace
// of its own must resolve everything it needs and export the sixteen names.
TEST(InputMethodLibrary, LoadsIntoAnotherProgramAndExportsSixteenFunctions) {
  // LM_ID_NEWLM gives the copy its own globals and dependencies; RTLD_NOW makes an unresolved
  // symbol fail the load here rather than at first use.
  void* library = dlmopen(LM_ID_NEWLM, VORAN_IME_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();

  const char* names[] = {
      "InputMethod_Init",
      "InputMethod_InitFromOther",
      "InputMethod_Quit",
      "InputMethod_Reset",
      "InputMethod_Validate",
      "InputMethod_Invalidate",
      "InputMethod_GetEventNumber",
      "InputMethod_MoveNextEvent",
      "InputMethod_GetCurrentMessage",
      "InputMethod_GetCurrentEditingString",
      "InputMethod_GetCurrentChar",
      "InputMethod_GetCurrentCursorPosition",
      "InputMethod_GetCurrentCompositionPosition",
      "InputMethod_GetCurrentCompositionLength",
      "InputMethod_GetInputMethodName",
      "InputMethod_PostEvent",
  };
  // Each of the sixteen names must resolve in the loaded copy.
  for (const char* name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;

  // The loaded copy has a queue of its own.
  auto post = reinterpret_cast<decltype(&InputMethod_PostEvent)>(dlsym(library, "InputMethod_PostEvent"));
  auto count = reinterpret_cast<decltype(&InputMethod_GetEventNumber)>(dlsym(library, "InputMethod_GetEventNumber"));
  auto init = reinterpret_cast<decltype(&InputMethod_Init)>(dlsym(library, "InputMethod_Init"));
  ASSERT_TRUE(post && count && init);
  // The copy starts with 0, as a first start, since its state is separate from this program's own
  // library.
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(post(INPUT_METHOD_MESSAGE_RESULT, units(u"\u5B57"), 0, 0, 0), 0);
  EXPECT_EQ(count(), 1);
  // The event went only into the copy's queue, and this program's library does not see it.
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  dlclose(library);
}

}  // namespace

// The main loop's side of input-method composition, driven through the fake
// input context: window messages reach the keyboard hook, the queue is
// consumed one event per pass, committed text lands in the KeyBuffer, a
// change is drawn into the overlay and presented at the window's top right.
#include "console/frame/ime_overlay.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/frame/ime_messages.h"
#include "console/ime/input_method.h"
#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "console/screen/font_table.h"
#include "platform/ime_manager.h"
#include "tests/support/fake_input_context.h"

namespace {

namespace fs = std::filesystem;
using namespace voran;
using platform::FakeInputContext;

// One proportional and one fixed-width face are used so that TTF_FontFaceIsFixedWidth can tell
// which candidate file was opened.
constexpr const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// These four flags make a composition message carry the string, attributes, clauses and cursor
// together. The target-clause cases show what is lost when some are missing.
constexpr std::int64_t composition_flags =
    platform::gcs_compstr | platform::gcs_compattr | platform::gcs_compclause | platform::gcs_cursorpos;

// Each case runs in a folder of its own that serves as working folder and as
// WinDir, so that the composition font candidates are under its control.
class InputMethodOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    reset_font_table();
    reset_keyboard_state();
    // Global state is reset before each case because the font table, keyboard state and key buffer
    // outlive a single test.
    install_keyboard_hook();  // no display: messages arrive only through dispatch
    reset_key_buffer();
    home_ = fs::current_path();
    // mkdtemp rewrites the XXXXXX in place, so after the call pattern holds the name of the folder
    // it created.
    char pattern[] = "/tmp/voran_ime_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "windows" / "fonts");
    fs::current_path(folder_);
    // WinDir points at the case's own windows folder, so font lookups under it see only files that
    // the case placed there.
    setenv("WinDir", (folder_ / "windows").c_str(), 1);
    platform::set_input_context(&context_);
  }
  void TearDown() override {
    // The overlay is reset while the fake context is still installed, and the working folder is
    // restored before remove_all deletes it.
    reset_input_method_overlay();
    platform::set_input_context(nullptr);
    reset_font_table();
    TTF_Quit();
    fs::current_path(home_);
    fs::remove_all(folder_);
  }

  // With default options copy_file throws if the target exists. A case that places fonts more than
  // once must first remove what it placed, as the font-candidate test does.
  void place_font(const char* face, const fs::path& as) { fs::copy_file(face, folder_ / as); }

  // Runs event passes until the queue is empty; returns how many it took.
  int run_passes() {
    int passes = 0;
    // At least one pass always runs, even on an empty queue. The cap of 20 ends the loop if the
    // queue never drains.
    do {
      input_method_event_pass();
      ++passes;
    } while (InputMethod_GetEventNumber() > 0 && passes < 20);
    return passes;
  }

  std::vector<std::pair<int, int>> keystrokes() {
    std::vector<std::pair<int, int>> result;
    // Reads the key buffer without consuming it, because head is a local copy. Each entry is two
    // bytes at 0x400 plus its offset, and the offset wraps from 62 back to 30. The result pairs
    // the two bytes of each entry, in queue order.
    int head = low_memory[key_buffer_head];
    const int tail = low_memory[key_buffer_tail];
    while (head != tail) {
      result.emplace_back(low_memory[0x400 + head], low_memory[0x400 + head + 1]);
      head = head + 2 == 62 ? 30 : head + 2;
    }
    return result;
  }

  int text_width(const std::u16string& text) {
    int w = 0, h = 0;
    // Widths use composition_font(), the font the overlay itself opened. Callers must only use
    // them after a composition has opened one.
    TTF_SizeUNICODE(composition_font(), reinterpret_cast<const Uint16*>(text.c_str()), &w, &h);
    return w;
  }
  int bar_width() {
    int w = 0, h = 0;
    TTF_SizeUTF8(composition_font(), "|", &w, &h);
    return w;
  }
  static std::uint32_t rgb(SDL_Surface* surface, int x, int y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
  }
  static int dark_pixels(SDL_Surface* surface, int from, int to) {
    int dark = 0;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < 32; ++y) dark += rgb(surface, x, y) < 0x808080 ? 1 : 0;
    return dark;
  }

  FakeInputContext context_;
  fs::path home_;
  fs::path folder_;
};

TEST_F(InputMethodOverlayTest, CommittedFullWidthDigitsReachTheKeyBuffer) {
  start_input_method();
  // Only a result string is set, so the composition message carries a commit. The test expects the
  // full-width digits to arrive in the key buffer as the ASCII characters '1' and '2'.
  context_.set_result(u"\uFF11\uFF12");
  context_.send(platform::wm_ime_startcomposition, 0, 0);
  context_.send(platform::wm_ime_composition, 0, platform::gcs_resultstr);
  context_.send(platform::wm_ime_endcomposition, 0, 0);
  deliver_input_method_messages();
  EXPECT_EQ(composition_state.load(), 2);
  EXPECT_EQ(InputMethod_GetEventNumber(), 1) << "a composition ending with a commit posts no empty change";

  run_passes();
  EXPECT_EQ(keystrokes(), (std::vector<std::pair<int, int>>{{'1', 2}, {'2', 3}}));
  EXPECT_EQ(input_method_overlay_width(), 0) << "nothing drawn for a commit";
}

// A key read right after a commit must meet the committed text already typed:
// the catch-up before a key handles every queued event, not one per pass.
TEST_F(InputMethodOverlayTest, CatchUpTypesACommitQueuedBehindChanges) {
  place_font(sans, "cyberbit.ttf");
  start_input_method();
  // Attributes are given per unit, clause boundaries as unit offsets and the cursor last. Here one
  // clause covers "ab" with attribute 3 on both units.
  context_.set_composition(u"ab", {3, 3}, {0, 2}, 2);
  context_.send(platform::wm_ime_startcomposition, 0, 0);
  context_.send(platform::wm_ime_composition, 0, composition_flags);
  context_.set_composition(u"", {}, {}, 0);
  context_.set_result(u"\uFF11\uFF12");
  context_.send(platform::wm_ime_composition, 0, platform::gcs_resultstr | platform::gcs_compstr);
  context_.send(platform::wm_ime_endcomposition, 0, 0);
  // A single pass consumes only the first change, so the commit is still queued and nothing has
  // been typed yet.
  input_method_event_pass();
  ASSERT_GT(InputMethod_GetEventNumber(), 0) << "one event per pass leaves the commit queued";
  EXPECT_TRUE(keystrokes().empty());

  input_method_catch_up();
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  EXPECT_EQ(keystrokes(), (std::vector<std::pair<int, int>>{{'1', 2}, {'2', 3}}));
}

TEST_F(InputMethodOverlayTest, TargetClauseIsDrawnAndPresentedAtTheTopRight) {
  place_font(sans, "cyberbit.ttf");
  start_input_method();
  // "ab" typed, "cd" the clause being converted with the cursor after "c", "ef" typed.
  context_.set_composition(u"abcdef", {0, 0, 3, 3, 0, 0}, {0, 2, 4, 6}, 3);
  context_.send(platform::wm_ime_startcomposition, 0, 0);
  context_.send(platform::wm_ime_composition, 0, composition_flags);
  // One pass empties the queue, so the start message and the change leave a single event between
  // them.
  EXPECT_EQ(run_passes(), 1);
  ASSERT_NE(composition_font(), nullptr);

  const int ab = text_width(u"ab"), c = text_width(u"c"), bar = bar_width(), d = text_width(u"d"),
            ef = text_width(u"ef");
  const int width = input_method_overlay_width();
  // If the overlay measured the whole string at once instead of each segment, this sum could
  // differ by kerning at the segment joins.
  ASSERT_EQ(width, ab + c + bar + d + ef);
  SDL_Surface* overlay = input_method_overlay();
  EXPECT_EQ(rgb(overlay, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(rgb(overlay, ab, 0), 0u) << "the target starts black";
  EXPECT_EQ(rgb(overlay, ab + c, 0), 0xFFFFFFu) << "the bar is black on white";
  EXPECT_EQ(rgb(overlay, ab + c + bar, 0), 0u) << "the target goes on after the bar";
  EXPECT_EQ(rgb(overlay, ab + c + bar + d, 0), 0xFFFFFFu);
  EXPECT_GT(dark_pixels(overlay, 0, ab), 20) << "plain text is drawn";
  EXPECT_EQ(dark_pixels(overlay, width, overlay->w), 0);

  // The window: a grey 870 x 600 page; the composition covers its top right.
  SDL_Surface* window = SDL_CreateRGBSurface(0, 870, 600, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(window, nullptr);
  SDL_FillRect(window, nullptr, 0x336699);
  // The overlay is placed with its right edge on the window's right edge and its top at row 0. Its
  // x origin is therefore 870 - width, which is what the every-third-pixel comparison assumes.
  EXPECT_TRUE(present_input_method_overlay(window));
  for (int x = 0; x < width; x += 3) {
    for (int y = 0; y < 32; y += 3) {
      ASSERT_EQ(rgb(window, 870 - width + x, y), rgb(overlay, x, y)) << x << "," << y;
    }
  }
  // The pixel just left of the overlay and the one just below it, at row 32, keep the grey fill.
  EXPECT_EQ(rgb(window, 870 - width - 1, 0), 0x336699u);
  EXPECT_EQ(rgb(window, 869, 32), 0x336699u);
  SDL_FreeSurface(window);
}

TEST_F(InputMethodOverlayTest, CompositionEndedWithoutCommitLeavesTheBarAlone) {
  place_font(sans, "cyberbit.ttf");
  start_input_method();
  context_.set_composition(u"abc", {1, 1, 1}, {0, 3}, 3);
  context_.send(platform::wm_ime_startcomposition, 0, 0);
  context_.send(platform::wm_ime_composition, 0, composition_flags);
  context_.send(platform::wm_ime_endcomposition, 0, 0);
  // Two passes are needed because the end without a commit posts an empty change after the first
  // one. Drawing that change replaces the earlier text with the bar alone.
  EXPECT_EQ(run_passes(), 2);
  EXPECT_EQ(composition_state.load(), 2);
  const int bar = bar_width();
  EXPECT_EQ(input_method_overlay_width(), bar);
  SDL_Surface* overlay = input_method_overlay();
  EXPECT_GT(dark_pixels(overlay, 0, bar), 15);
  EXPECT_EQ(dark_pixels(overlay, bar, overlay->w), 0) << "the earlier composition is gone";
  EXPECT_TRUE(keystrokes().empty());
}

TEST_F(InputMethodOverlayTest, CompositionFontComesFromTheFirstCandidateThatOpens) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // face, placed as
    bool opens;
    bool fixed_width;  // which face was taken
  };
  // The candidates are tried in order: cyberbit.ttf in the working folder, then in the Windows
  // fonts folder, then arialuni.ttf, then msmincho.ttf. Each case puts one face under the earlier
  // name and the other under a later name, so fixed_width shows which file won.
  const Case cases[] = {
      {"working folder first", {{mono, "cyberbit.ttf"}, {sans, "windows/fonts/cyberbit.ttf"}}, true, true},
      {"then the Windows folder", {{mono, "windows/fonts/cyberbit.ttf"}, {sans, "windows/fonts/arialuni.ttf"}}, true,
       true},
      {"arialuni before msmincho", {{sans, "windows/fonts/arialuni.ttf"}, {mono, "windows/fonts/msmincho.ttf"}}, true,
       false},
      {"msmincho last", {{mono, "windows/fonts/msmincho.ttf"}}, true, true},
      {"none", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [face, as] : c.files) place_font(face, as);
    start_input_method();
    EXPECT_EQ(composition_font(), nullptr) << "no font before a composition";
    input_method_event_pass();
    EXPECT_EQ(composition_font(), nullptr) << "nor while no composition is under way";
    // The font is opened only by the pass that handles a started composition. It is not opened by
    // start_input_method or by a pass with nothing under way.
    context_.send(platform::wm_ime_startcomposition, 0, 0);
    input_method_event_pass();
    ASSERT_EQ(composition_font() != nullptr, c.opens);
    if (c.opens) {
      EXPECT_EQ(TTF_FontFaceIsFixedWidth(composition_font()) != 0, c.fixed_width);
    }
    reset_input_method_overlay();
    reset_keyboard_state();
    // Every placed file is removed so the next case sees only its own fonts, and so copy_file does
    // not throw on an existing name.
    for (const auto& entry : fs::directory_iterator(folder_ / "windows" / "fonts")) fs::remove(entry.path());
    fs::remove(folder_ / "cyberbit.ttf");
  }
}

TEST_F(InputMethodOverlayTest, NoFurtherFontAttemptAfterAllCandidatesFailed) {
  start_input_method();
  context_.set_composition(u"a", {0}, {0, 1}, 1);
  context_.send(platform::wm_ime_startcomposition, 0, 0);
  context_.send(platform::wm_ime_composition, 0, composition_flags);
  run_passes();
  EXPECT_EQ(composition_font(), nullptr);
  EXPECT_EQ(input_method_overlay_width(), 0) << "a change without a font draws nothing";
  EXPECT_EQ(InputMethod_GetEventNumber(), 0) << "but is consumed";

  // After every candidate has failed once, a font placed later is not picked up, even by a new
  // change.
  place_font(sans, "cyberbit.ttf");
  context_.send(platform::wm_ime_composition, 0, composition_flags);
  run_passes();
  EXPECT_EQ(composition_font(), nullptr);
}

// The composition event that a WM_IME_COMPOSITION with these flags posts.
struct Posted {
  std::u16string text;
  int cursor, position, length;
  // The defaulted comparison lets EXPECT_EQ compare all four fields at once.
  bool operator==(const Posted&) const = default;
};

TEST_F(InputMethodOverlayTest, CompositionMessageFindsTheTargetClause) {
  start_input_method();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> attributes;
    std::vector<std::uint32_t> clauses;
    std::int32_t cursor;
    std::int64_t flags;
    Posted expected;
  };
  // Four UTF-16 units, so the cases check that position and length are not cut to the text when a
  // boundary lies beyond it, as in the last case with 9.
  const std::u16string text = u"\u304B\u3093\u3058\u3078";
  const Case cases[] = {
      {"converted target in the second clause", {2, 2, 1, 1}, {0, 2, 4}, 4, composition_flags, {text, 4, 2, 2}},
      {"first of two targets", {0, 3, 1, 1}, {0, 1, 2, 4}, 1, composition_flags, {text, 1, 1, 1}},
      {"target at the start", {3, 3, 0, 0}, {0, 2, 4}, 0, composition_flags, {text, 0, 0, 2}},
      {"no target clause", {0, 0, 2, 2}, {0, 2, 4}, 2, composition_flags, {text, 2, 0, 0}},
      {"target inside a clause is not its start", {0, 1, 1, 1}, {0, 4}, 2, composition_flags, {text, 2, 0, 0}},
      {"negative cursor", {1, 1, 1, 1}, {0, 4}, -5, composition_flags, {text, 0, 0, 4}},
      {"clauses without the string flag", {2, 2, 1, 1}, {0, 2, 4}, 4,
       platform::gcs_compattr | platform::gcs_compclause, {text, 4, 2, 2}},
      {"string without clause flags", {2, 2, 1, 1}, {0, 2, 4}, 3, platform::gcs_compstr, {text, 3, 0, 0}},
      {"a boundary beyond the attributes", {1, 1}, {0, 9, 12}, 1, composition_flags, {text, 1, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue is cleared before each case so exactly this case's event is checked.
    InputMethod_Reset();
    context_.set_composition(text, c.attributes, c.clauses, c.cursor);
    std::int64_t lparam = c.flags;
    EXPECT_TRUE(handle_input_method_message(platform::wm_ime_composition, 0, lparam));
    ASSERT_EQ(InputMethod_GetEventNumber(), 1);
    EXPECT_EQ(InputMethod_GetCurrentMessage(), INPUT_METHOD_MESSAGE_CHANGE);
    const auto* units = InputMethod_GetCurrentEditingString();
    // The editing string is read as null-terminated UTF-16 units.
    Posted posted{std::u16string(reinterpret_cast<const char16_t*>(units)), InputMethod_GetCurrentCursorPosition(),
                  InputMethod_GetCurrentCompositionPosition(), InputMethod_GetCurrentCompositionLength()};
    EXPECT_EQ(posted, c.expected);
  }
  // Neither the string nor both clause flags: nothing to post.
  InputMethod_Reset();
  // Attributes and cursor alone carry neither the string nor both clause flags. The message is
  // still consumed, but nothing is queued.
  std::int64_t lparam = platform::gcs_compattr | platform::gcs_cursorpos;
  EXPECT_TRUE(handle_input_method_message(platform::wm_ime_composition, 0, lparam));
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

TEST_F(InputMethodOverlayTest, OtherInputMethodMessages) {
  start_input_method();
  struct Case {
    const char* name;
    std::uint32_t message;
    std::uint64_t wparam;
    std::int64_t lparam;
    bool open;
    bool consumed;
    std::int64_t lparam_after;
    int posted;  // message posted, -1 for none
  };
  // For the context message with wparam 1, lparam 0xFFFFFFFF is expected to come back as
  // 0x3FFFFFF0, so the two top bits and the four low bits are cleared. The message itself is not
  // consumed. Notifications 1 and 5 are consumed, and 6 is not.
  const Case cases[] = {
      {"context windows hidden", platform::wm_ime_setcontext, 1, 0xFFFFFFFF, false, false, 0x3FFFFFF0, -1},
      {"status window", platform::wm_ime_notify, 1, 0, false, true, 0, -1},
      {"candidate list", platform::wm_ime_notify, 5, 0, false, true, 0, -1},
      {"other notification", platform::wm_ime_notify, 6, 0, false, false, 0, -1},
      {"switched on", platform::wm_ime_notify, platform::imn_setopenstatus, 0, true, false, 0,
       INPUT_METHOD_MESSAGE_ON},
      {"switched off", platform::wm_ime_notify, platform::imn_setopenstatus, 0, false, false, 0,
       INPUT_METHOD_MESSAGE_OFF},
      {"not an input-method message", 0x0100, 65, 7, false, false, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputMethod_Reset();
    // The open state read back on an open-status notification decides whether ON or OFF is posted.
    context_.set_open(c.open);
    std::int64_t lparam = c.lparam;
    EXPECT_EQ(handle_input_method_message(c.message, c.wparam, lparam), c.consumed);
    EXPECT_EQ(lparam, c.lparam_after);
    EXPECT_EQ(InputMethod_GetEventNumber(), c.posted < 0 ? 0 : 1);
    if (c.posted >= 0) {
      EXPECT_EQ(InputMethod_GetCurrentMessage(), c.posted);
    }
  }
  // None of these messages starts a composition, so composition_state stays 0.
  EXPECT_EQ(composition_state.load(), 0);
}

TEST_F(InputMethodOverlayTest, MessagesPassWhileTheLibraryIsNotValid) {
  // Without start_input_method every message passes unconsumed: lparam is left unchanged and no
  // state or event appears.
  std::int64_t lparam = 0;
  EXPECT_FALSE(handle_input_method_message(platform::wm_ime_startcomposition, 0, lparam));
  EXPECT_EQ(composition_state.load(), 0);
  lparam = 0xFFFFFFFF;
  EXPECT_FALSE(handle_input_method_message(platform::wm_ime_setcontext, 1, lparam));
  EXPECT_EQ(lparam, 0xFFFFFFFF);
  EXPECT_FALSE(handle_input_method_message(platform::wm_ime_endcomposition, 0, lparam));
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

}  // namespace

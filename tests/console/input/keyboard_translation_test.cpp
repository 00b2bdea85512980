// Key events in, keystrokes and flag bytes out: one row per case.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"
#include "platform/keyboard_hook.h"

namespace voran {
namespace {

using Keystroke = std::pair<int, int>;  // character byte, scan byte

// SDL 1.2 key symbols used below.
constexpr std::uint32_t kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kDelete = 127;
// Keypad keys are kKeypad0 plus the digit, so kKeypad0 + 4 is keypad 4; below, kKeypad0 + 10 is
// used as keypad Del.
constexpr std::uint32_t kKeypad0 = 256, kKeypadMinus = 269, kKeypadEnter = 271;
constexpr std::uint32_t kUp = 273, kDown = 274, kRight = 275, kLeft = 276, kInsert = 277;
constexpr std::uint32_t kF1 = 282, kF10 = 291, kF12 = 293;
constexpr std::uint32_t kNumLock = 300, kRightShift = 303, kLeftShift = 304, kRightCtrl = 305, kLeftCtrl = 306,
                        kRightAlt = 307, kLeftAlt = 308;

// A key-down with its symbol and the character it types, 0 when it types none.
struct Down {
  std::uint32_t symbol;
  std::uint16_t unicode;
};
// A key-up carries only the symbol; the character is not repeated.
struct Up {
  std::uint32_t symbol;
};
// A window message, delivered through platform::dispatch_window_message rather than the SDL entry
// points.
struct Message {
  platform::WindowMessage message;
};
using Event = std::variant<Down, Up, Message>;

Message dead_char(std::uint32_t c) { return {{platform::wm_deadchar, c, 0, 0, false}}; }
Message char_message(std::uint32_t c) { return {{platform::wm_char, c, 0, 0, false}}; }
// Unlike the other helpers, key_message carries its character in the fourth field; dead_char,
// char_message, vk_down and vk_up put it in the second.
Message key_message(std::uint32_t c) { return {{platform::wm_keydown, 0, 0, c, false}}; }
Message vk_down(std::uint32_t vk) { return {{platform::wm_keydown, vk, 0, 0, false}}; }
Message vk_up(std::uint32_t vk) { return {{platform::wm_keyup, vk, 0, 0, false}}; }

// A key pressed and released.
std::vector<Event> press(std::uint32_t symbol, std::uint16_t unicode = 0) { return {Down{symbol, unicode}, Up{symbol}}; }

// The keys in held around the events in between.
std::vector<Event> with(std::vector<std::uint32_t> held, std::vector<Event> events) {
  // Held keys go down in the order given and come up in reverse, so with({Ctrl, Shift}, x) yields
  // Ctrl down, Shift down, x, Shift up, Ctrl up.
  std::vector<Event> all;
  for (auto s : held) all.push_back(Down{s, 0});
  all.insert(all.end(), events.begin(), events.end());
  for (auto it = held.rbegin(); it != held.rend(); ++it) all.push_back(Up{*it});
  return all;
}

std::vector<Event> join(std::initializer_list<std::vector<Event>> parts) {
  std::vector<Event> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Every keystroke waiting in the KeyBuffer, read from low memory so that the
// scan byte of character keys shows too; empties the buffer.
std::vector<Keystroke> take_keystrokes() {
  std::vector<Keystroke> out;
  // Head and tail are offsets from 0x400, and each entry is two bytes, the character and then the
  // scan code.
  int head = low_memory[key_buffer_head];
  int tail = low_memory[key_buffer_tail];
  while (head != tail) {
    out.emplace_back(low_memory[0x400 + head], low_memory[0x401 + head]);
    // Offsets run 30, 32, ..., 60, then wrap to 30, which gives 16 slots; because head == tail
    // means empty, at most 15 keystrokes fit.
    head = head == 60 ? 30 : head + 2;
  }
  // The loop only moved a local copy of head, so the buffer is reset here to empty it for the next
  // read.
  reset_key_buffer();
  return out;
}

// Clears every shared word a key event can set (stop, pause, the full-screen toggle, exit requests
// and the rest), so one test's request does not reach the next.
void reset_shared_words() {
  stop_request = 0;
  pause_bits = 0;
  event_flag = 0;
  fullscreen_toggle_count = 0;
  exit_watch = 0;
  exit_request = 0;
  key_pressed = 0;
}

void feed(const Event& e) {
  // Down and Up go straight to the SDL-side handlers, while a Message goes through dispatch and so
  // reaches any input-method handler and then the keyboard hook.
  if (auto* d = std::get_if<Down>(&e)) on_key_down_event(d->symbol, d->unicode);
  if (auto* u = std::get_if<Up>(&e)) on_key_up_event(u->symbol);
  if (auto* m = std::get_if<Message>(&e)) platform::dispatch_window_message(m->message);
}

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_keyboard_state();
    reset_shared_words();
    reset_key_buffer();
    install_keyboard_hook();  // no window here: only dispatched messages reach it
  }
  void TearDown() override {
    reset_keyboard_state();
    reset_shared_words();
  }
  // Num Lock on, as the desktop would report it.
  void num_lock_on() {
    // SDL reports a lock going on as a key-down, so this sets Num Lock without a key-up.
    on_key_down_event(kNumLock, 0);
    ASSERT_EQ(is_key_held(key_code::num_lock), 1);
  }
  void feed_all(const std::vector<Event>& events) {
    for (const auto& e : events) feed(e);
  }
};

struct Case {
  const char* name;
  bool num_lock;
  std::vector<Event> events;
  std::vector<Keystroke> keystrokes;
  // A negative value skips the check; otherwise the expected byte is compared with low memory
  // after the events.
  int flags_417 = -1;  // -1: not checked
  int flags_418 = -1;
};

const std::vector<Case>& cases() {
  // Some traced rows: Alt with keypad 6 then 5 makes 65, typed as 'A' with scan 30. In
  // alt_code_321_wraps, 321 - 256 = 65, so it also gives 'A', and 256 wraps to 0, which gives (0,
  // 0). A non-digit key between the digits drops the code, so only Alt+x (0, 0x2D) comes out.
  // Insert held with key repeat toggles bit 0x80 once but queues a keystroke for each down.
  static const std::vector<Case> all = {
      {"digits_and_enter", false,
       join({press('4', '4'), press('3', '3'), press('.', '.'), press('2', '2'), press('5', '5'), press(kEnter, 13)}),
       {{'4', 5}, {'3', 4}, {'.', 52}, {'2', 3}, {'5', 6}, {13, 28}}},
      {"escape", false, press(kEscape, 27), {{27, 1}}},
      {"backspace", false, press(kBackspace, 8), {{8, 14}}},
      {"backspace_reporting_127", false, press(kBackspace, 127), {{8, 14}}},
      {"tab", false, press(kTab, 9), {{9, 15}}},
      {"shift_tab", false, with({kLeftShift}, press(kTab, 9)), {{0, 15}}},
      {"arrows", false, join({press(kLeft), press(kRight), press(kUp), press(kDown)}),
       {{0, 0x4B}, {0, 0x4D}, {0, 0x48}, {0, 0x50}}},
      {"delete_reporting_127", false, press(kDelete, 127), {{0, 0x53}}},
      {"f1", false, press(kF1), {{0, 0x3B}}},
      {"shift_f1", false, with({kRightShift}, press(kF1)), {{0, 0x54}}},
      {"ctrl_f10", false, with({kLeftCtrl}, press(kF10)), {{0, 0x67}}},
      {"alt_f12", false, with({kLeftAlt}, press(kF12)), {{0, 0x8C}}},
      {"keypad_4_num_lock_on", true, press(kKeypad0 + 4, '4'), {{'4', 75}}},
      {"keypad_4_num_lock_off", false, press(kKeypad0 + 4), {{0, 0x4B}}},
      {"keypad_4_shift_num_lock_on", true, with({kLeftShift}, press(kKeypad0 + 4, '4')), {{0, 0x4B}}},
      {"keypad_minus_num_lock_on", true, press(kKeypadMinus, '-'), {{'-', 74}}},
      {"keypad_minus_num_lock_off", false, press(kKeypadMinus, '-'), {{'-', 74}}},
      {"keypad_enter", false, press(kKeypadEnter, 13), {{13, 28}}},
      {"ctrl_a", false, with({kLeftCtrl}, press('a', 1)), {{1, 30}}},
      {"ctrl_shift_a", false, with({kRightCtrl, kLeftShift}, press('a', 1)), {{1, 30}}},
      {"ctrl_backspace_127", false, with({kLeftCtrl}, press(kBackspace, 127)), {{127, 14}}},
      {"ctrl_backspace_8", false, with({kLeftCtrl}, press(kBackspace, 8)), {{127, 14}}},
      {"ctrl_enter", false, with({kLeftCtrl}, press(kEnter, 10)), {{10, 28}}},
      {"ctrl_2_no_character", false, with({kLeftCtrl}, press('2')), {{0, 3}}},
      {"ctrl_escape_no_character", false, with({kRightCtrl}, press(kEscape)), {{27, 1}}},
      {"ctrl_bang_types_nothing", false, with({kLeftCtrl, kLeftShift}, press('1', '!')), {}},
      {"alt_a", false, with({kLeftAlt}, press('a', 'a')), {{0, 0x1E}}},
      {"alt_space_types_nothing", false, with({kLeftAlt}, press(' ', ' ')), {}},
      {"alt_code_65", true, with({kLeftAlt}, join({press(kKeypad0 + 6, '6'), press(kKeypad0 + 5, '5')})), {{'A', 30}}},
      {"alt_code_321_wraps", true,
       with({kRightAlt}, join({press(kKeypad0 + 3, '3'), press(kKeypad0 + 2, '2'), press(kKeypad0 + 1, '1')})),
       {{'A', 30}}},
      {"alt_code_256_is_zero", true,
       with({kLeftAlt}, join({press(kKeypad0 + 2, '2'), press(kKeypad0 + 5, '5'), press(kKeypad0 + 6, '6')})),
       {{0, 0}}},
      {"alt_code_num_lock_off", false, with({kLeftAlt}, join({press(kKeypad0 + 6), press(kKeypad0 + 5)})),
       {{'A', 30}}},
      {"alt_code_broken_by_other_key", true,
       with({kLeftAlt}, join({press(kKeypad0 + 6, '6'), press('x', 'x'), press(kKeypad0 + 5, '5')})),
       {{0, 0x2D}}},
      {"e_acute_character", false, {Down{0, 0xE9}}, {{130, 0}}},
      {"euro_sign_types_nothing", false, {Down{0, 0x20AC}}, {}},
      {"full_width_digit", false, {Down{0, 0xFF11}}, {{'1', 2}}},
      {"ideographic_space", false, {Down{0, 0x3000}}, {{' ', 57}}},
      {"dead_grave_then_a", false, {dead_char(0x60), char_message('a')}, {{133, 0}}},
      {"dead_grave_then_space", false, {dead_char(0x60), char_message(' ')}, {{96, 41}}},
      {"dead_grave_then_b", false, {dead_char(0x60), char_message('b')}, {{96, 41}, {98, 48}}},
      {"dead_acute_then_key_e", false, {dead_char(0xB4), key_message('e')}, {{130, 0}}},
      {"two_dead_keys", false, {dead_char(0x60), dead_char(0x5E)}, {{96, 41}, {94, 7}}},
      {"char_without_dead_key_passes", false, {char_message('a')}, {}},
      {"insert_once", false, press(kInsert), {{0, 0x52}}, 0x80, 0x00},
      {"insert_held_with_repeat", false, {Down{kInsert, 0}, Down{kInsert, 0}, Down{kInsert, 0}},
       {{0, 0x52}, {0, 0x52}, {0, 0x52}}, 0x80, 0x80},
      {"insert_twice", false, join({press(kInsert), press(kInsert)}), {{0, 0x52}, {0, 0x52}}, 0x00, 0x00},
      {"shift_insert", false, with({kLeftShift}, press(kInsert)), {{0, 0x52}}, 0x00, 0x00},
      {"shift_released_before_letter", false, {Down{kLeftShift, 0}, Down{'a', 'A'}, Up{kLeftShift}, Up{'a'}},
       {{'A', 30}}, 0x00, 0x00},
      {"modifiers_in_flag_bytes", false,
       {Down{kRightShift, 0}, Down{kLeftShift, 0}, Down{kLeftCtrl, 0}, Down{kRightAlt, 0}}, {}, 0x0F, 0x01},
      {"altgr_character_is_plain", false, with({kLeftCtrl, kRightAlt}, press('q', '@')), {{'@', 3}}},
      {"media_next_track", false, {vk_down(platform::vk_media_next_track), vk_up(platform::vk_media_next_track)},
       {{0, 0x19}}},
      {"media_play_pause", false, {vk_down(platform::vk_media_play_pause)}, {{0, 0x22}}},
      {"volume_keys_type_nothing", false, {vk_down(platform::vk_volume_up), vk_up(platform::vk_volume_up)}, {}},
      {"alt_enter_types_nothing", false, with({kLeftAlt}, press(kEnter, 13)), {}},
      {"unknown_symbol_types_nothing", false, press(0x15E), {}},
  };
  return all;
}

// Makes gtest print just the case name when a case fails, not the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Reuses Keyboard's SetUp and TearDown for every case.
class Translation : public Keyboard, public ::testing::WithParamInterface<Case> {};

TEST_P(Translation, KeystrokesAndFlags) {
  const Case& c = GetParam();
  if (c.num_lock) num_lock_on();
  feed_all(c.events);
  EXPECT_EQ(take_keystrokes(), c.keystrokes);
  // num_lock_on leaves the Num Lock bit 0x20 set, so the cases that use it expect that bit on top
  // of flags_417.
  int numlock_bit = c.num_lock ? 0x20 : 0;
  if (c.flags_417 >= 0) {
    EXPECT_EQ(low_memory[keyboard_flags_1], c.flags_417 | numlock_bit);
    // Bit 0x10 of the third flag byte is expected set in every case that checks the flags, as in
    // the seeding tests.
    EXPECT_EQ(low_memory[keyboard_flags_3] & 0x10, 0x10);
  }
  if (c.flags_418 >= 0) {
    EXPECT_EQ(low_memory[keyboard_flags_2], c.flags_418);
  }
}

// Each case name becomes the test name, so names must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, Translation, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST_F(Keyboard, TypedLineComesOutOfPollKeyInOrder) {
  feed_all(join({press('4', '4'), press('3', '3'), press('.', '.'), press('2', '2'), press('5', '5'),
                 press(kEnter, 13), press(kEscape, 27), with({kLeftShift}, press(kTab, 9))}));
  std::vector<std::string> texts;
  // poll_key returns one keystroke per call and an empty string once the buffer is empty; an
  // extended key comes back as two bytes, '\0' and its scan code, as for Shift+Tab here.
  for (std::string t = poll_key(); !t.empty(); t = poll_key()) texts.push_back(t);
  std::vector<std::string> expected = {"4", "3", ".", "2", "5", "\r", "\x1b", std::string{'\0', 15}};
  EXPECT_EQ(texts, expected);
}

// Covers keys pressed with Shift, Ctrl or Alt held, keypad keys (some as Alt-code digits), a
// function key and an arrow; after all the releases, no key stays held and both flag bytes return
// to 0.
TEST_F(Keyboard, EveryKeyLeavesTheHeldListWhenReleased) {
  feed_all(join({with({kLeftShift}, press('a', 'A')), with({kLeftCtrl}, press('a', 1)), press(kKeypad0 + 4),
                 with({kLeftAlt}, join({press(kKeypad0 + 6), press(kKeypad0 + 5)})), press(kF1), press(kLeft)}));
  for (KeyCode code : {KeyCode{65}, KeyCode{97}, key_code::left_shift, key_code::left_ctrl, key_code::left_alt,
                       KeyCode{200004}, KeyCode{200006}, key_code::f1, key_code::left}) {
    EXPECT_EQ(is_key_held(code), 0) << code;
  }
  EXPECT_EQ(low_memory[keyboard_flags_1], 0);
  EXPECT_EQ(low_memory[keyboard_flags_2], 0);
}

// Keypad keys count as the matching main keys: keypad Enter as 13 and keypad 7 as '7', and
// releasing keypad Enter clears 13 again.
TEST_F(Keyboard, KeypadKeysCountAsTheirMainKeys) {
  num_lock_on();
  on_key_down_event(kKeypadEnter, 13);
  EXPECT_EQ(is_key_held(13), 1);
  on_key_down_event(kKeypad0 + 7, '7');
  EXPECT_EQ(is_key_held('7'), 1);
  EXPECT_EQ(is_key_held('8'), 0);
  on_key_up_event(kKeypadEnter);
  EXPECT_EQ(is_key_held(13), 0);
  on_key_down_event(kKeypad0 + 10, 0);  // keypad Del in navigation mode
  EXPECT_EQ(is_key_held(key_code::del), 1);
}

// Pause sets bit 0 of pause_bits and raises event_flag; the next key press clears the pause and
// queues nothing, and only the key after it, 'b', is queued with scan 48.
TEST_F(Keyboard, PauseHoldsUntilTheNextKeyWhichIsSwallowed) {
  platform::dispatch_window_message(vk_down(platform::vk_pause).message);
  platform::dispatch_window_message(vk_up(platform::vk_pause).message);
  EXPECT_EQ(pause_bits.load() & 1, 1);
  EXPECT_EQ(event_flag.load(), 1);
  feed_all(press('a', 'a'));
  EXPECT_EQ(pause_bits.load() & 1, 0);
  EXPECT_EQ(take_keystrokes(), std::vector<Keystroke>{});
  feed_all(press('b', 'b'));
  EXPECT_EQ(take_keystrokes(), (std::vector<Keystroke>{{'b', 48}}));
}

// Ctrl with Num Lock sets the same pause bit as the Pause key.
TEST_F(Keyboard, CtrlNumLockPausesToo) {
  feed_all(with({kLeftCtrl}, press(kNumLock)));
  EXPECT_EQ(pause_bits.load() & 1, 1);
}

// The cancel key-down sets stop_request to 1 at once, leaves exit_request at 0 and queues no
// keystroke.
TEST_F(Keyboard, BreakRequestsTheStop) {
  platform::dispatch_window_message(vk_down(platform::vk_cancel).message);
  EXPECT_EQ(stop_request.load(), 1);
  EXPECT_EQ(exit_request.load(), 0u);
  EXPECT_EQ(take_keystrokes(), std::vector<Keystroke>{});
}

// Ctrl with Scroll Lock (302) acts as break and does not leave the Scroll Lock key marked as held.
TEST_F(Keyboard, CtrlScrollLockIsBreak) {
  feed_all(with({kRightCtrl}, press(302)));
  EXPECT_EQ(stop_request.load(), 1);
  EXPECT_EQ(is_key_held(key_code::scroll_lock_on), 0);
}

// While exit_watch is set, break does not set stop_request; it records 2 in exit_request.
TEST_F(Keyboard, BreakUnderTheExitWatchIsOnlyRecorded) {
  exit_watch = 1;
  key_down(key_code::break_key);
  EXPECT_EQ(stop_request.load(), 0);
  EXPECT_EQ(exit_request.load(), 2u);
}

// The toggle count goes up once for one Alt+Enter press, even though both its down and its up are
// fed, and nothing is queued.
TEST_F(Keyboard, AltEnterRequestsOneFullScreenToggle) {
  feed_all(with({kLeftAlt}, press(kEnter, 13)));
  EXPECT_EQ(fullscreen_toggle_count.load(), 1);
  EXPECT_EQ(take_keystrokes(), std::vector<Keystroke>{});
}

// Repeated downs without a key-up toggle Scroll Lock once; the next full press turns it off.
TEST_F(Keyboard, ScrollLockKeyTogglesOncePerPress) {
  feed_all({Down{302, 0}, Down{302, 0}, Up{302}});
  EXPECT_EQ(low_memory[keyboard_flags_1] & 0x10, 0x10);
  feed_all(press(302));
  EXPECT_EQ(low_memory[keyboard_flags_1] & 0x10, 0);
}

TEST_F(Keyboard, CapsLockFollowsSdlsLockEventsAndChangesLetters) {
  on_key_down_event(301, 0);  // SDL reports Caps Lock going on as a key-down
  EXPECT_EQ(low_memory[keyboard_flags_1] & 0x40, 0x40);
  feed_all(with({kLeftCtrl}, press('a', 1)));
  feed_all(press('b'));  // no character: the symbol and Caps Lock decide
  on_key_up_event(301);  // ... and going off as a key-up
  EXPECT_EQ(low_memory[keyboard_flags_1] & 0x40, 0);
  // Ctrl+a still gives the control code 1 with scan 30, while the 'b' sent with no character comes
  // out capital because Caps Lock was on.
  EXPECT_EQ(take_keystrokes(), (std::vector<Keystroke>{{1, 30}, {'B', 48}}));
}

// Sixteen presses go into the 15-slot ring: 'a' through 'o' (14 past 'a') are kept, and 'p' is
// lost.
TEST_F(Keyboard, SixteenthKeystrokeIsLost) {
  for (int i = 0; i < 16; ++i) feed_all(press('a' + i, 'a' + i));
  auto keys = take_keystrokes();
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.front(), (Keystroke{'a', 30}));
  EXPECT_EQ(keys.back().first, 'o');
}

// While composition_state is 1, key events leave it unchanged and queue nothing; at 2, the next
// key-down moves it to 3 and that key's key-up moves it to 0, and both are swallowed.
TEST_F(Keyboard, CompositionSuspendsKeyEvents) {
  composition_state = 1;
  feed_all(press('a', 'a'));
  EXPECT_EQ(composition_state.load(), 1);
  composition_state = 2;  // ended: the next key-down and its key-up are swallowed
  on_key_down_event(kEnter, 13);
  EXPECT_EQ(composition_state.load(), 3);
  on_key_up_event(kEnter);
  EXPECT_EQ(composition_state.load(), 0);
  EXPECT_EQ(take_keystrokes(), std::vector<Keystroke>{});
  // Committed text still reaches the buffer, full-width forms as ASCII.
  key_down_unicode(0xFF11);
  key_up_unicode(0xFF11);
  key_down_unicode(0xFF12);
  key_up_unicode(0xFF12);
  EXPECT_EQ(take_keystrokes(), (std::vector<Keystroke>{{'1', 2}, {'2', 3}}));
}

// The test's input-method handler takes only the start-composition message, setting
// composition_state to 1, and returns true to mark it consumed.
bool consume_start_composition(platform::WindowMessage& m) {
  if (m.message != platform::wm_ime_startcomposition) return false;
  composition_state = 1;
  return true;
}

// dispatch_window_message returns true when the input-method handler or the hook consumes a
// message, and false for one that neither takes, such as this notify.
TEST_F(Keyboard, InputMethodHandlerSeesMessagesFirst) {
  set_input_method_message_handler(consume_start_composition);
  EXPECT_TRUE(platform::dispatch_window_message({platform::wm_ime_startcomposition, 0, 0, 0, false}));
  EXPECT_EQ(composition_state.load(), 1);
  // Messages the handler leaves alone reach the keyboard hook.
  EXPECT_TRUE(platform::dispatch_window_message(dead_char(0x60).message));
  EXPECT_FALSE(platform::dispatch_window_message({platform::wm_ime_notify, 1, 0, 0, false}));
}

// Media and volume key messages are consumed on both down and up, while an ordinary key-down or
// key-up is left to the window; a dead key makes the hook consume the next key-down and compose
// its character.
TEST_F(Keyboard, HookConsumesOnlyItsOwnKeys) {
  EXPECT_TRUE(platform::dispatch_window_message(vk_down(platform::vk_volume_mute).message));
  EXPECT_TRUE(platform::dispatch_window_message(vk_up(platform::vk_media_stop).message));
  EXPECT_FALSE(platform::dispatch_window_message(key_message('a').message));
  EXPECT_FALSE(platform::dispatch_window_message(vk_up('A').message));
  // After a dead key the next key-down is consumed: its character comes as a message.
  EXPECT_TRUE(platform::dispatch_window_message(dead_char(0x7E).message));
  EXPECT_TRUE(platform::dispatch_window_message(key_message('n').message));
  EXPECT_EQ(take_keystrokes(), (std::vector<Keystroke>{{164, 0}}));  // n with tilde
}

}  // namespace
}  // namespace voran

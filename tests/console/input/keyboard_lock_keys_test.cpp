// Seeding and aligning the held keys with the desktop's lock and modifier
// states, through a stand-in desktop.
#include <gtest/gtest.h>

#include <map>

#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"
#include "platform/key_state.h"

namespace voran {
namespace {

// The key states a test gives the desktop, keyed by virtual key; SetUp clears it, so each test
// starts with no key held and no lock on.
std::map<int, std::int16_t> desktop;

// Installed as the platform's key-state reader in SetUp; any key missing from the map reads 0,
// neither held nor toggled on.
std::int16_t read_desktop(int virtual_key) {
  auto it = desktop.find(virtual_key);
  return it == desktop.end() ? 0 : it->second;
}

// The tests set kDown (the high bit) for keys held down, such as Shift, Ctrl and Alt, and kOn (bit
// 0) for locks switched on; a key can carry either one alone.
constexpr std::int16_t kDown = static_cast<std::int16_t>(0x8000);
constexpr std::int16_t kOn = 1;

class LockKeys : public ::testing::Test {
 protected:
  // The map is cleared before the reader is installed and the keyboard and key buffer are reset;
  // pause_bits and stop_request are zeroed so that a pause or stop set by an earlier test cannot
  // show here.
  void SetUp() override {
    desktop.clear();
    platform::set_key_state_reader(read_desktop);
    reset_keyboard_state();
    reset_key_buffer();
    pause_bits = 0;
    stop_request = 0;
  }
  // Removes the reader installed in SetUp so that later suites do not read this map.
  void TearDown() override {
    platform::set_key_state_reader(nullptr);
    reset_keyboard_state();
    stop_request = 0;
  }
  // Every seeding test calls seed_key_state and then update_key_flags, and reads the flag bytes
  // only after both.
  void seed() {
    seed_key_state();
    update_key_flags();
  }
  static int flags_1() { return low_memory[keyboard_flags_1]; }
  static int flags_2() { return low_memory[keyboard_flags_2]; }
  static int flags_3() { return low_memory[keyboard_flags_3]; }
};

// With nothing held or on, the first two flag bytes are 0, but bit 0x10 of the third is still set;
// the translation tests expect the same bit.
TEST_F(LockKeys, SeedingFromAQuietDesktopHoldsNothing) {
  seed();
  EXPECT_EQ(flags_1(), 0);
  EXPECT_EQ(flags_2(), 0);
  EXPECT_EQ(flags_3(), 0x10);
}

TEST_F(LockKeys, SeedingTakesLocksAndHeldModifiers) {
  desktop = {{platform::vk_capital, kOn},   {platform::vk_numlock, kOn},   {platform::vk_scroll, kOn},
             {platform::vk_lshift, kDown},  {platform::vk_rcontrol, kDown}, {platform::vk_lmenu, kDown}};
  seed();
  // Worked value: the three locks give 0x10 | 0x20 | 0x40 = 0x70, and left Shift, a Ctrl and an
  // Alt add 0x02, 0x04 and 0x08, for 0x7E in all.
  EXPECT_EQ(flags_1(), 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40);
  EXPECT_EQ(flags_2(), 0x02);  // left Alt
  EXPECT_EQ(flags_3(), 0x11);  // right Ctrl
  // The seeded keys carry their symbols: SDL's key-ups release them.
  on_key_up_event(304);
  on_key_up_event(305);
  on_key_up_event(308);
  // Releasing symbols 304, 305 and 308 (left Shift, right Ctrl, left Alt) clears their bits, and
  // only the lock bits 0x70 remain.
  EXPECT_EQ(flags_1(), 0x70);
  EXPECT_EQ(flags_3(), 0x10);
  EXPECT_EQ(low_memory[key_buffer_tail], low_memory[key_buffer_head]);  // no keystroke
}

// Scroll Lock is held (kDown) but not toggled on (no kOn): seeding marks it held in bit 0x10 of
// the second byte, and sync then leaves the lock bit in the first byte clear.
TEST_F(LockKeys, ScrollLockKeyHeldAtStartEndsAlignedAfterTheFirstPass) {
  desktop = {{platform::vk_scroll, kDown}};
  seed();
  EXPECT_EQ(flags_2() & 0x10, 0x10);
  sync_lock_keys();
  EXPECT_EQ(flags_1() & 0x10, 0);  // the desktop has Scroll Lock off
  EXPECT_EQ(stop_request.load(), 0);
}

TEST_F(LockKeys, SyncFollowsTheDesktopBothWays) {
  seed();
  desktop = {{platform::vk_capital, kOn}, {platform::vk_numlock, kOn}, {platform::vk_scroll, kOn}};
  // sync_lock_keys runs without seed here; it alone brings all three lock bits on and marks Caps
  // Lock as held.
  sync_lock_keys();
  EXPECT_EQ(flags_1(), 0x70);
  EXPECT_EQ(is_key_held(key_code::caps_lock), 1);
  sync_lock_keys();  // nothing changed: nothing toggles back
  EXPECT_EQ(flags_1(), 0x70);
  desktop = {{platform::vk_numlock, kOn}};
  // Caps Lock and Scroll Lock went off on the desktop, so only the Num Lock bit 0x20 stays.
  sync_lock_keys();
  EXPECT_EQ(flags_1(), 0x20);
  // Caps Lock went on through a key-down; its key-up releases it.
  desktop = {{platform::vk_numlock, kOn}, {platform::vk_capital, kOn}};
  sync_lock_keys();
  // 301 is the SDL symbol for Caps Lock, one after Num Lock's 300.
  on_key_up_event(301);
  EXPECT_EQ(is_key_held(key_code::caps_lock), 0);
}

// A 'q' sent with no character (unicode 0) is shaped by the Caps Lock that sync turned on and
// comes out of poll_key as "Q".
TEST_F(LockKeys, SyncedCapsLockShapesLetters) {
  desktop = {{platform::vk_capital, kOn}};
  sync_lock_keys();
  on_key_down_event('q', 0);
  on_key_up_event('q');
  EXPECT_EQ(poll_key(), "Q");
}

TEST_F(LockKeys, HeadlessDesktopReadsZero) {
  platform::set_key_state_reader(nullptr);
  // The check runs only when no reader is set and DISPLAY is unset; with a DISPLAY it is skipped,
  // since real key states could be non-zero.
  if (std::getenv("DISPLAY") != nullptr) GTEST_SKIP() << "a desktop is present";
  for (int vk : {platform::vk_capital, platform::vk_numlock, platform::vk_scroll, platform::vk_lshift,
                 platform::vk_rmenu}) {
    EXPECT_EQ(platform::get_key_state(vk), 0) << vk;
  }
}

}  // namespace
}  // namespace voran

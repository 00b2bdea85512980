// Which key releases reach the window beside an input method: a release
// follows its press exactly when the press reached the window, at once or
// handed back late, and never twice.
#include "platform/key_release_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using voran::platform::KeyEventRecord;
using voran::platform::KeyReleaseBook;

constexpr unsigned int key_a = 38;
constexpr unsigned int key_b = 56;

KeyEventRecord press(unsigned int keycode, unsigned long time) {
  KeyEventRecord record;
  record.press = true;
  record.keycode = keycode;
  record.time = time;
  return record;
}

// A release with the fields that only ride along set, so that a held one is
// seen to come back whole.
KeyEventRecord release(unsigned int keycode, unsigned long time) {
  KeyEventRecord record;
  record.keycode = keycode;
  record.time = time;
  record.state = 0x11;
  record.serial = 1000 + time;
  record.window = 0x2400007;
  record.x = 40;
  record.y_root = 300;
  record.same_screen = 1;
  return record;
}

// The window's queue front as "p38@10 r38@20" (press or release, key code,
// time), checking that every held release came back whole.
std::string queue_of(const std::vector<KeyEventRecord>& keys) {
  std::string out;
  for (const KeyEventRecord& key : keys) {
    if (!out.empty()) out += ' ';
    out += (key.press ? "p" : "r") + std::to_string(key.keycode) + "@" + std::to_string(key.time);
    if (!key.press) {
      const KeyEventRecord whole = release(key.keycode, key.time);
      EXPECT_TRUE(key.state == whole.state && key.serial == whole.serial && key.window == whole.window &&
                  key.x == whole.x && key.y_root == whole.y_root && key.same_screen == whole.same_screen)
          << "release at " << key.time << " came back changed";
    }
  }
  return out;
}

class KeyReleaseBookTest : public ::testing::Test {
 protected:
  // A press the input method keeps, and its release, which is held.
  void kept_press_and_release(unsigned int keycode, unsigned long released) {
    book.press_filtered(keycode, false);
    ASSERT_FALSE(book.release_filtered(release(keycode, released))) << "release at " << released;
  }

  KeyReleaseBook book;
};

TEST_F(KeyReleaseBookTest, AReleaseFollowsItsPressToTheWindowOrNot) {
  EXPECT_TRUE(book.release_filtered(release(key_a, 5))) << "no press seen yet: the window has had it";
  book.press_filtered(key_a, true);
  EXPECT_TRUE(book.release_filtered(release(key_a, 20)));
  book.press_filtered(key_a, false);
  EXPECT_FALSE(book.release_filtered(release(key_a, 40)));
  // A release without a new press is not the kept press's.
  EXPECT_TRUE(book.release_filtered(release(key_a, 50)));
  // Other keys keep their own account.
  book.press_filtered(key_b, false);
  book.press_filtered(key_a, true);
  EXPECT_TRUE(book.release_filtered(release(key_a, 60)));
  EXPECT_FALSE(book.release_filtered(release(key_b, 61)));
  EXPECT_TRUE(book.take_late_keys().empty());
}

TEST_F(KeyReleaseBookTest, ALatePressTakesItsHeldReleaseAlong) {
  kept_press_and_release(key_a, 20);
  book.handed_back_late(press(key_a, 10));
  ASSERT_EQ(book.late_keys().size(), 1u);
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@10 r38@20");
  EXPECT_TRUE(book.late_keys().empty());
  EXPECT_TRUE(book.take_late_keys().empty()) << "the release went back once";
}

// Late keys keep their order, each press followed by its own release; a
// release the server handed back itself goes along where it came.
TEST_F(KeyReleaseBookTest, LateKeysKeepTheirOrderEachPressWithItsRelease) {
  kept_press_and_release(key_a, 11);
  kept_press_and_release(key_b, 13);
  book.handed_back_late(press(key_a, 10));
  book.handed_back_late(release(key_b, 9));
  book.handed_back_late(press(key_b, 12));
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@10 r38@11 r56@9 p56@12 r56@13");
}

// A late press comes back before its release was read: the release is owed,
// and the next release of the key passes.
TEST_F(KeyReleaseBookTest, AReleaseIsOwedToALatePressHandedBackBeforeIt) {
  book.press_filtered(key_a, false);
  book.handed_back_late(press(key_a, 10));
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@10");
  EXPECT_TRUE(book.release_filtered(release(key_a, 20)));
}

TEST_F(KeyReleaseBookTest, ANewPressEndsAnOwedRelease) {
  book.press_filtered(key_a, false);
  book.handed_back_late(press(key_a, 10));
  book.take_late_keys();
  // The owed release was read before this press (the server kept both).
  book.press_filtered(key_a, false);
  EXPECT_FALSE(book.release_filtered(release(key_a, 40)));
}

// Releases held from before a late press belong to earlier presses: dropped.
TEST_F(KeyReleaseBookTest, AReleaseOlderThanTheLatePressIsNotItsOwn) {
  kept_press_and_release(key_a, 15);
  kept_press_and_release(key_a, 25);
  book.handed_back_late(press(key_a, 20));
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@20 r38@25");
  // The release at 15 is gone: the press at 10, handed back now, finds none.
  book.handed_back_late(press(key_a, 10));
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@10");
}

TEST_F(KeyReleaseBookTest, AtMostFourReleasesAreHeldPerKey) {
  for (unsigned long t = 10; t <= 60; t += 10) kept_press_and_release(key_a, t + 1);
  // The two oldest went: the earliest late press finds the third.
  book.handed_back_late(press(key_a, 5));
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@5 r38@31");
  for (unsigned long t : {40, 50, 60}) {
    book.handed_back_late(press(key_a, t));
    EXPECT_EQ(queue_of(book.take_late_keys()), "p38@" + std::to_string(t) + " r38@" + std::to_string(t + 1));
  }
  book.handed_back_late(press(key_a, 70));
  EXPECT_EQ(queue_of(book.take_late_keys()), "p38@70") << "no fifth release was held";
}

}  // namespace

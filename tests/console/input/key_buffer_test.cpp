#include "console/input/key_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "console/runtime/errors.h"
#include "console/runtime/low_memory.h"
#include "platform/sleep.h"

namespace voran {
namespace {

std::string one_byte(int c) { return std::string(1, static_cast<char>(c)); }
std::string extended(int s) { return std::string{'\0', static_cast<char>(s)}; }

std::uint8_t head_byte() { return low_memory_byte(key_buffer_head).load(); }
std::uint8_t tail_byte() { return low_memory_byte(key_buffer_tail).load(); }

class KeyBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_pending_error();
    // Garbage where the reset must write, to see that it does.
    for (std::size_t offset = key_buffer_head; offset < key_buffer_slots; ++offset) low_memory[offset] = 0xA5;
    reset_key_buffer();
  }
  void TearDown() override { clear_pending_error(); }
};

TEST_F(KeyBuffer, ResetEmptiesTheRingAtSlot30) {
  EXPECT_EQ(low_memory[key_buffer_head], 30);
  EXPECT_EQ(low_memory[key_buffer_head + 1], 0);
  EXPECT_EQ(low_memory[key_buffer_tail], 30);
  EXPECT_EQ(low_memory[key_buffer_tail + 1], 0);
  EXPECT_EQ(poll_key(), "");
}

TEST_F(KeyBuffer, HoldsFifteenKeystrokesAndDropsTheSixteenth) {
  for (int k = 1; k <= 16; ++k) append_keystroke(static_cast<std::uint8_t>('a' + k - 1), static_cast<std::uint8_t>(k));
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(poll_key(), one_byte('a' + k - 1)) << k;
  EXPECT_EQ(poll_key(), "");
  // The oldest keystrokes stayed; room again once they are taken.
  append_keystroke('z', 44);
  EXPECT_EQ(poll_key(), "z");
}

TEST_F(KeyBuffer, TypedNumberComesOutInOrder) {
  append_keystroke('4', 5);
  append_keystroke('3', 4);
  append_keystroke('.', 52);
  append_keystroke('2', 3);
  append_keystroke('5', 6);
  append_keystroke(13, 28);
  for (int c : {52, 51, 46, 50, 53, 13}) EXPECT_EQ(poll_key(), one_byte(c));
  EXPECT_EQ(poll_key(), "");
}

TEST_F(KeyBuffer, TextShapeOfEachKind) {
  struct Row {
    std::uint8_t character, scan;
    std::string text;
  };
  const Row rows[] = {
      {27, 1, one_byte(27)},        // Esc
      {0, 15, extended(15)},        // Shift+Tab
      {0, 0x4B, extended(0x4B)},    // Left arrow
      {0, 0, one_byte(0)},          // no scan byte: a plain character 0
      {0xE0, 0x48, one_byte(0xE0)}, // a character byte always wins over the scan byte
  };
  for (const Row& row : rows) append_keystroke(row.character, row.scan);
  for (const Row& row : rows) EXPECT_EQ(poll_key(), row.text) << int(row.character) << "," << int(row.scan);
}

TEST_F(KeyBuffer, PendingErrorHidesButKeepsTheKeystrokes) {
  append_keystroke('7', 8);
  append_keystroke(0, 0x50);
  raise_error(5);
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(poll_key(), "");
  clear_pending_error();
  EXPECT_EQ(poll_key(), "7");
  EXPECT_EQ(poll_key(), extended(0x50));
}

TEST_F(KeyBuffer, HeadAndTailWrapFrom60To30) {
  std::vector<int> tails, heads;
  for (int k = 0; k < 17; ++k) {
    tails.push_back(tail_byte());
    append_keystroke(static_cast<std::uint8_t>('A' + k), 0);
    heads.push_back(head_byte());
    EXPECT_EQ(poll_key(), one_byte('A' + k));
  }
  std::vector<int> expected;
  for (int k = 0; k < 17; ++k) expected.push_back(k < 16 ? 30 + 2 * k : 30);
  EXPECT_EQ(tails, expected);
  EXPECT_EQ(heads, expected);
  // The 16th keystroke sat in the slot at 60, the 17th in the slot at 30.
  EXPECT_EQ(low_memory[0x400 + 60], 'A' + 15);
  EXPECT_EQ(low_memory[0x400 + 30], 'A' + 16);
  EXPECT_EQ(head_byte(), 32);
  EXPECT_EQ(tail_byte(), 32);
  EXPECT_EQ(low_memory[key_buffer_head + 1], 0);
  EXPECT_EQ(low_memory[key_buffer_tail + 1], 0);
}

// Keystroke number k: every third one an extended key, the others characters,
// so both text shapes travel; the pattern repeats only after 765 keystrokes.
void keystroke_of(int k, std::uint8_t& character, std::uint8_t& scan) {
  character = k % 3 == 0 ? 0 : static_cast<std::uint8_t>(1 + k % 255);
  scan = static_cast<std::uint8_t>(1 + (k / 3) % 255);
}

std::string text_of(int k) {
  std::uint8_t character, scan;
  keystroke_of(k, character, scan);
  return character == 0 ? extended(scan) : one_byte(character);
}

// One producer, one consumer, no lock. The producer retries a dropped
// keystroke, and checks that a drop only happens when the ring was full; the
// consumer must see every keystroke exactly once, in order.
TEST_F(KeyBuffer, ProducerAndConsumerThreadsKeepOrder) {
  constexpr int count = 50000;
  std::atomic<bool> producer_done{false};
  int drops = 0;
  int drops_while_not_full = 0;

  std::thread producer([&] {
    for (int k = 0; k < count; ++k) {
      std::uint8_t character, scan;
      keystroke_of(k, character, scan);
      for (;;) {
        std::uint8_t tail = tail_byte();
        std::uint8_t next = tail >= 60 ? 30 : tail + 2;
        bool full_before = next == head_byte();
        append_keystroke(character, scan);
        if (tail_byte() != tail) break;
        // The head only moves on, so a ring with room before the call had room
        // during it.
        ++drops;
        if (!full_before) ++drops_while_not_full;
        platform::sleep_ms(0);
      }
    }
    producer_done.store(true);
  });

  int received = 0;
  int mismatches = 0;
  for (;;) {
    bool done = producer_done.load();
    std::string text = poll_key();
    if (text.empty()) {
      if (done) break;  // everything appended before done was seen is taken
      continue;
    }
    if (received >= count || text != text_of(received)) ++mismatches;
    ++received;
  }
  producer.join();

  EXPECT_EQ(received, count);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(drops_while_not_full, 0);
  EXPECT_EQ(head_byte(), tail_byte());
  RecordProperty("drops", drops);
}

// The consumer's wait ends on each keystroke the producer adds, however the
// two meet: a lost wake-up would hold the wait for its full hour (the test's
// time limit ends it first). With a key already waiting it returns at once;
// with none, at its limit.
TEST_F(KeyBuffer, WaitForAKeystrokeWakesOnEachOne) {
  constexpr std::uint32_t hour = 3600 * 1000;
  constexpr int rounds = 300;
  std::thread producer([] {
    for (int k = 0; k < rounds; ++k) {
      while (head_byte() != tail_byte()) std::this_thread::yield();
      if (k % 3 == 1) platform::sleep_ms(1);
      append_keystroke(static_cast<std::uint8_t>('a' + k % 26), 0);
    }
  });
  std::string received;
  for (int k = 0; k < rounds; ++k) {
    wait_for_keystroke(hour);
    received += poll_key();
  }
  producer.join();
  ASSERT_EQ(received.size(), std::size_t{rounds});
  EXPECT_EQ(received.substr(0, 4), "abcd");

  append_keystroke('z', 0);
  wait_for_keystroke(hour);
  EXPECT_EQ(poll_key(), "z");
  wait_for_keystroke(1);
  EXPECT_EQ(poll_key(), "");
}

}  // namespace
}  // namespace voran

// key_release_book: which key releases reach the window while an input
// method sits between the keyboard and the window. A press the input method
// takes never reaches the window, so neither may its release; a press it hands
// back reaches the window, and its release must follow exactly once. Servers
// that answer late hand a press back after its release was read: that release
// is held until then, or owed to the next release of the key when none was
// held. Per key code (its low byte), on the thread that reads the key events.
//
// Needs: nothing (the key events come as records of their own, so that the
// rules are tested without a display).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <vector>

namespace voran::platform {

// A key event as the window's connection delivers it: what the rules read
// (press or release, key code, time), and the rest, carried unchanged so that
// a held event goes back to the window as it came.
struct KeyEventRecord {
  bool press = false;
  unsigned int keycode = 0;
  unsigned long time = 0;  // the server's, in milliseconds
  unsigned int state = 0;  // modifiers and buttons
  unsigned long serial = 0;
  int send_event = 0;
  unsigned long window = 0;
  unsigned long root = 0;
  unsigned long subwindow = 0;
  int x = 0;
  int y = 0;
  int x_root = 0;
  int y_root = 0;
  int same_screen = 0;
};

class KeyReleaseBook {
 public:
  // Releases of presses the input method kept are never claimed: this many
  // held per key suffice.
  static constexpr std::size_t max_held = 4;

  // A press went through the input method's filter: passed on to the window,
  // or taken. A release owed to an earlier press was read before this press,
  // so the debt ends.
  void press_filtered(unsigned int keycode, bool passed);

  // A release went through the filter. True: it goes on to the window (its
  // press did, or a release was owed); false: it is held for a press the
  // input method may still hand back.
  bool release_filtered(const KeyEventRecord& release);

  // A key the input method handed back after its filter returned.
  void handed_back_late(const KeyEventRecord& key);

  // The keys handed back late, in their order (for tracing).
  const std::vector<KeyEventRecord>& late_keys() const { return late_; }

  // The late keys, each press followed by its release when one was held
  // (releases held from before the press belong to earlier presses and are
  // dropped); a press without one makes the next release of its key pass.
  // In the order they go to the front of the window's queue; the late keys
  // are then done.
  std::vector<KeyEventRecord> take_late_keys();

 private:
  static std::size_t slot(unsigned int keycode) { return keycode & 0xFF; }

  std::bitset<256> press_passed_ = std::bitset<256>().set();
  std::array<std::deque<KeyEventRecord>, 256> held_;
  std::array<int, 256> owed_{};
  std::vector<KeyEventRecord> late_;
};

}  // namespace voran::platform

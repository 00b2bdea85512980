#include "platform/key_release_book.h"

#include <algorithm>

namespace voran::platform {

void KeyReleaseBook::press_filtered(unsigned int keycode, bool passed) {
  press_passed_.set(slot(keycode), passed);
  owed_[slot(keycode)] = 0;
}

bool KeyReleaseBook::release_filtered(const KeyEventRecord& release) {
  const std::size_t key = slot(release.keycode);
  bool passed = press_passed_.test(key);
  press_passed_.set(key);
  if (!passed && owed_[key] > 0) {
    --owed_[key];
    passed = true;
  }
  if (!passed) {
    std::deque<KeyEventRecord>& held = held_[key];
    if (held.size() >= max_held) held.pop_front();
    held.push_back(release);
  }
  return passed;
}

void KeyReleaseBook::handed_back_late(const KeyEventRecord& key) { late_.push_back(key); }

std::vector<KeyEventRecord> KeyReleaseBook::take_late_keys() {
  // From the last late key to the first, as each goes to the front of the
  // window's queue in turn. A press claims the first release held since it;
  // of two late presses of one key the later looks first, and the releases
  // held before it are dropped on the way.
  std::vector<KeyEventRecord> put_back;
  for (auto key = late_.rbegin(); key != late_.rend(); ++key) {
    if (key->press) {
      std::deque<KeyEventRecord>& held = held_[slot(key->keycode)];
      while (!held.empty() && held.front().time < key->time) held.pop_front();
      if (!held.empty()) {
        put_back.push_back(held.front());
        held.pop_front();
      } else {
        ++owed_[slot(key->keycode)];
      }
    }
    put_back.push_back(*key);
  }
  late_.clear();
  std::reverse(put_back.begin(), put_back.end());
  return put_back;
}

}  // namespace voran::platform

// unlocked_page_reads: marks the presenter's reads of the display image, made
// while the program thread may be writing it without a lock. A pixel written
// during a copy shows in this frame or the next: the tearing is harmless and
// designed. Under ThreadSanitizer the marked reads are left out of its
// checks, so that its runs report only the races that matter; in other builds
// the mark is nothing.
#pragma once

namespace voran {

// While an object lives, the current thread's memory accesses are not checked.
class UnlockedPageReads {
 public:
  UnlockedPageReads();
  ~UnlockedPageReads();
  UnlockedPageReads(const UnlockedPageReads&) = delete;
  UnlockedPageReads& operator=(const UnlockedPageReads&) = delete;
};

}  // namespace voran

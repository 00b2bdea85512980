// progress_bar: how far the run has read, drawn on standard error (a
// terminal) for input of a few megabytes and more.
//
// Needs: the C library's streams.
#pragma once

#include <cstdint>

namespace voran::series {

// A progress bar is worth drawing from this many bytes of input on.
inline constexpr std::uint64_t progress_from_bytes = 4u << 20;

class ProgressBar {
 public:
  // Draws the bar anew when its percent changed.
  void show(std::uint64_t done, std::uint64_t total);
  // Wipes it, so that a line can be told in its place.
  void clear();

 private:
  int shown_ = -1;
};

}  // namespace voran::series

#include "series/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace voran::series {

void ProgressBar::show(std::uint64_t done, std::uint64_t total) {
  if (total < progress_from_bytes) return;
  // A file that grows while it is read goes past its size.
  const int percent = static_cast<int>(std::min(done, total) * 100 / total);
  if (percent == shown_) return;
  shown_ = percent;
  const int filled = percent * 40 / 100;
  std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
               std::string(static_cast<std::size_t>(40 - filled), '.').c_str(), percent);
  std::fflush(stderr);
}

void ProgressBar::clear() {
  if (shown_ >= 0) std::fprintf(stderr, "\r%*s\r", 48, "");
  shown_ = -1;
}

}  // namespace voran::series

// draw_page: copies a 32-bit page, or a palette page through its palette, into
// the frame at the content offset, each pixel doubled across and down at scale
// 2. Whatever falls outside the frame is cut off.
//
// Needs: image, frame_target, fullscreen (the layout).
#pragma once

#include <cstdint>
#include <vector>

#include "console/frame/frame_target.h"
#include "console/frame/fullscreen.h"
#include "console/screen/image.h"

namespace voran {

// Every row of the page, every call: 32-bit pages have no change detection.
void draw_page32(const Image& page, const FrameTarget& target, const WindowLayout& layout);

// What a palette page looked like when last presented.
struct PalettePageCopy {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint32_t> palette;
};

// A palette page is drawn only when its pixels or palette differ from the
// copy, or full is set; returns whether it drew (and then updates the copy).
bool draw_palette_page(const Image& page, const FrameTarget& target, const WindowLayout& layout,
                       PalettePageCopy& copy, bool full);

}  // namespace voran

// frame_target: the pixels that present_frame draws a frame into: the window
// surface itself, or the conversion buffer when the surface's colour layout
// differs from the pages'. 32-bit pixels in the pages' layout (bytes blue,
// green, red, alpha), rows pitch bytes apart.
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran {

struct FrameTarget {
  std::uint8_t* pixels = nullptr;
  std::int32_t pitch = 0;  // bytes from one row to the next
  std::int32_t width = 0;
  std::int32_t height = 0;

  std::uint32_t* row(std::int32_t y) const {
    return reinterpret_cast<std::uint32_t*>(pixels + std::int64_t{y} * pitch);
  }
};

// Sets every pixel to 0 (black).
void clear_target(const FrameTarget& target);

// Copies a frame into 4-byte surface pixels of another colour layout: each
// channel byte of a page pixel (blue 0, green 1, red 2) goes to the byte that
// the surface's mask for that channel selects (0xFF byte 0, 0xFF00 byte 1,
// 0xFF0000 byte 2, any other byte 3). The surface's fourth byte is left alone.
void convert_frame(const FrameTarget& frame, std::uint8_t* surface_pixels, std::int32_t surface_pitch,
                   std::uint32_t red_mask, std::uint32_t green_mask, std::uint32_t blue_mask);

}  // namespace voran

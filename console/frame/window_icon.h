// window_icon: the picture the window shows as its icon, a Windows bitmap
// held in the program's data (made by tools/gen_window_icon.py).
//
// Needs: SDL (bitmap loading, window icon).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace voran {

inline constexpr std::size_t window_icon_size = 2102;  // 32 x 32, 8 bits, 256 colours

extern const std::array<std::uint8_t, window_icon_size> window_icon_bitmap;

// Start-up: reads the bitmap from memory and gives it to the window.
void set_window_icon();

}  // namespace voran

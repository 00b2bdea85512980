// pixels: the pixel primitives every writer of a page goes through, and the
// alpha-blending lookup tables of 32-bit pages.
//
// plot_pixel and fill_rect write the write image, read_pixel reads the read
// image; none checks bounds or the pending error. On a 32-bit page a write
// blends by the colour's alpha (bits 24 to 31) unless the image's blend_off is
// set. The blend tables (16 MiB and 64 KiB) are built once, when the first
// 32-bit image is made.
//
// Needs: image, screen (the current images).
#pragma once

#include <cstdint>

namespace voran {

void plot_pixel(std::int32_t x, std::int32_t y, std::uint32_t colour);
std::uint32_t read_pixel(std::int32_t x, std::int32_t y);
// Inclusive rectangle, corners inside the page.
void fill_rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour);

// Builds the blend tables unless they exist; false when memory runs out.
bool ensure_blend_tables();
// Builds them again from scratch (for measuring the build).
bool rebuild_blend_tables();

// round(x * n + (1 - x) * o) with x = a / 255 as a single, the sum rounded to
// single before rounding to an integer (ties to even).
std::uint8_t channel_blend(std::uint8_t a, std::uint8_t n, std::uint8_t o);
// round((1 - (1 - i / 255) * (1 - j / 255)) * 255), every step in single.
std::uint8_t alpha_blend(std::uint8_t i, std::uint8_t j);

}  // namespace voran

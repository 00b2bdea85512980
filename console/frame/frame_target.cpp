/*
 * Clears a frame target and copies it into a surface that uses another channel byte order. Both
 * functions walk rows by pitch and touch only width * 4 bytes per row, so padding between rows is
 * never written.
 */
#include "console/frame/frame_target.h"

#include <cstring>

namespace voran {

void clear_target(const FrameTarget& target) {
  for (std::int32_t y = 0; y < target.height; ++y) {
    std::memset(target.row(y), 0, static_cast<std::size_t>(target.width) * 4);
  }
}

namespace {

// Any mask other than the three listed, 0xFF000000 included, maps to byte 3.
int byte_of_mask(std::uint32_t mask) {
  switch (mask) {
    case 0xFF:
      return 0;
    case 0xFF00:
      return 1;
    case 0xFF0000:
      return 2;
    default:
      return 3;
  }
}

}  // namespace

void convert_frame(const FrameTarget& frame, std::uint8_t* surface_pixels, std::int32_t surface_pitch,
                   std::uint32_t red_mask, std::uint32_t green_mask, std::uint32_t blue_mask) {
  const int blue = byte_of_mask(blue_mask);
  const int green = byte_of_mask(green_mask);
  const int red = byte_of_mask(red_mask);
  for (std::int32_t y = 0; y < frame.height; ++y) {
    // The row offset is computed in 64 bits, so height times pitch cannot overflow a 32-bit int.
    const std::uint8_t* in = frame.pixels + std::int64_t{y} * frame.pitch;
    std::uint8_t* out = surface_pixels + std::int64_t{y} * surface_pitch;
    for (std::int32_t x = 0; x < frame.width; ++x, in += 4, out += 4) {
      out[blue] = in[0];
      out[green] = in[1];
      out[red] = in[2];
    }
  }
}

}  // namespace voran

#include "console/screen/pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "console/screen/image.h"
#include "console/screen/screen.h"

namespace voran {

namespace {

constexpr std::size_t channel_entries = 256u * 256u * 256u;

std::unique_ptr<std::uint8_t[]> channel_table;  // [a][n][o]
std::uint8_t alpha_table[256][256];             // [i][j]

// The channel entries of one alpha value, 65536 bytes.
//
// x is the single a / 255. Every term is computed exactly in double: x has 24
// significant bits and is a multiple of 2^-31 (x >= 1/255 > 2^-8 unless 0), so
// 1 - x, x * n and (1 - x) * o are multiples of 2^-31 below 2^8 and need at
// most 39 bits, and so does their sum. The only roundings are therefore the
// sum's to single and that single's to an integer.
void build_channel_plane(std::uint8_t* plane, int a) {
  const float x = static_cast<float>(a) / 255.0f;
  const double xd = x;
  const double y = 1.0 - xd;
  double old_part[256];
  for (int o = 0; o < 256; ++o) old_part[o] = y * o;
  for (int n = 0; n < 256; ++n) {
    const double new_part = xd * n;
    std::uint8_t* row = plane + n * 256;
    for (int o = 0; o < 256; ++o) {
      const float sum = static_cast<float>(new_part + old_part[o]);
      // Adding 2^23 leaves no fraction bits, so the addition rounds to an
      // integer, ties to even, as std::nearbyint does in the default mode.
      row[o] = static_cast<std::uint8_t>(static_cast<int>((sum + 0x1p23f) - 0x1p23f));
    }
  }
}

void build_alpha_table() {
  for (int i = 0; i < 256; ++i) {
    const float left = 1.0f - static_cast<float>(i) / 255.0f;
    for (int j = 0; j < 256; ++j) {
      const float right = 1.0f - static_cast<float>(j) / 255.0f;
      const float product = left * right;
      const float scaled = (1.0f - product) * 255.0f;
      alpha_table[i][j] = static_cast<std::uint8_t>(static_cast<int>(std::nearbyint(scaled)));
    }
  }
}

bool build_tables() {
  std::unique_ptr<std::uint8_t[]> channels(new (std::nothrow) std::uint8_t[channel_entries]);
  if (!channels) return false;
  for (int a = 0; a < 256; ++a) build_channel_plane(channels.get() + static_cast<std::size_t>(a) * 65536, a);
  build_alpha_table();
  channel_table = std::move(channels);
  return true;
}

inline const std::uint8_t* channel_plane(std::uint32_t a) { return channel_table.get() + (a << 16); }

// One blended 32-bit pixel for an alpha other than 0 and 255.
inline std::uint32_t blend(std::uint32_t colour, std::uint32_t old) {
  const std::uint32_t a = colour >> 24;
  const std::uint32_t old_alpha = old >> 24;
  if (a == 127 || a == 128) {
    // Half and half: the average of each channel, truncated.
    const std::uint32_t average = ((colour & 0xFEFEFEu) + (old & 0xFEFEFEu)) >> 1;
    return (static_cast<std::uint32_t>(alpha_table[a][old_alpha]) << 24) | (average & 0xFFFFFFu);
  }
  const std::uint8_t* plane = channel_plane(a);
  const std::uint32_t blue = plane[((colour & 0xFFu) << 8) | (old & 0xFFu)];
  const std::uint32_t green = plane[(colour & 0xFF00u) | ((old >> 8) & 0xFFu)];
  const std::uint32_t red = plane[((colour >> 8) & 0xFF00u) | ((old >> 16) & 0xFFu)];
  return (static_cast<std::uint32_t>(alpha_table[old_alpha][a]) << 24) | (red << 16) | (green << 8) | blue;
}

}  // namespace

bool ensure_blend_tables() { return channel_table ? true : build_tables(); }

bool rebuild_blend_tables() {
  channel_table.reset();
  return build_tables();
}

std::uint8_t channel_blend(std::uint8_t a, std::uint8_t n, std::uint8_t o) {
  return channel_table[(static_cast<std::size_t>(a) << 16) | (static_cast<std::size_t>(n) << 8) | o];
}

std::uint8_t alpha_blend(std::uint8_t i, std::uint8_t j) { return alpha_table[i][j]; }

void plot_pixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
  Image* image = write_image();
  if (image == nullptr) return;
  const std::size_t index = static_cast<std::size_t>(y) * image->width + static_cast<std::size_t>(x);
  if (image->bytes_per_pixel == 1) {
    image->pixels[index] = static_cast<std::uint8_t>(colour & image->colour_mask);
    return;
  }
  if (image->bytes_per_pixel != 4) return;
  std::uint32_t& pixel = image->pixels32()[index];
  const std::uint32_t a = colour >> 24;
  if (image->blend_off != 0 || a == 255)
    pixel = colour;
  else if (a != 0)
    pixel = blend(colour, pixel);
}

std::uint32_t read_pixel(std::int32_t x, std::int32_t y) {
  const Image* image = read_image();
  if (image == nullptr) return 0;
  const std::size_t index = static_cast<std::size_t>(y) * image->width + static_cast<std::size_t>(x);
  if (image->bytes_per_pixel == 1) return image->pixels[index] & image->colour_mask;
  if (image->bytes_per_pixel == 4) return image->pixels32()[index];
  return 0;
}

void fill_rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
  Image* image = write_image();
  if (image == nullptr || x2 < x1 || y2 < y1) return;
  const std::size_t width = image->width;
  const std::size_t span = static_cast<std::size_t>(x2 - x1) + 1;
  if (image->bytes_per_pixel == 1) {
    const auto value = static_cast<std::uint8_t>(colour & image->colour_mask);
    for (std::int32_t y = y1; y <= y2; ++y) std::memset(image->pixels + y * width + x1, value, span);
    return;
  }
  if (image->bytes_per_pixel != 4) return;
  std::uint32_t* pixels = image->pixels32();
  const std::uint32_t a = colour >> 24;
  if (image->blend_off != 0 || a == 255) {
    std::uint32_t* first = pixels + y1 * width + x1;
    std::fill_n(first, span, colour);
    for (std::int32_t y = y1 + 1; y <= y2; ++y) std::memcpy(pixels + y * width + x1, first, span * 4);
    return;
  }
  if (a == 0) return;
  for (std::int32_t y = y1; y <= y2; ++y) {
    std::uint32_t* row = pixels + y * width;
    for (std::int32_t x = x1; x <= x2; ++x) row[x] = blend(colour, row[x]);
  }
}

}  // namespace voran

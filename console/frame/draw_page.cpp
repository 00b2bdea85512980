/*
 * Draws a page's visible part into the frame target. visible_span clips page coordinates to what
 * lands inside the frame, given the layout's offset and scale. draw_page32 copies 32-bit rows with
 * memcpy at scale 1 and through put_row otherwise. draw_palette_page first compares the page with
 * its saved copy, refreshes that copy, then maps each pixel byte through the copied palette via
 * put_row.
 */
#include "console/frame/draw_page.h"

#include <algorithm>
#include <cstring>

namespace voran {

namespace {

// The part of the page that lands inside the frame, in page pixels.
struct Span {
  std::int32_t first_x = 0, first_y = 0, end_x = 0, end_y = 0;
  bool empty() const { return end_x <= first_x || end_y <= first_y; }
};

// first_x is the ceiling of -offset_x / s, clamped at 0: with offset_x -5 and s 2 it is (5 + 1) /
// 2 = 3, and pixel 3 lands at 1 while pixel 2 would land at -1. end_x counts the pixels that end
// inside the frame: a 640-wide target with offset -5 gives 645 / 2 = 322.
Span visible_span(std::int32_t width, std::int32_t height, const FrameTarget& target, const WindowLayout& layout) {
  const std::int32_t s = layout.scale;
  Span span;
  span.first_x = std::max(0, (-layout.offset_x + s - 1) / s);
  span.first_y = std::max(0, (-layout.offset_y + s - 1) / s);
  span.end_x = std::min(width, (target.width - layout.offset_x) / s);
  span.end_y = std::min(height, (target.height - layout.offset_y) / s);
  return span;
}

// Writes one row of colours, already in the pages' layout, at scale 1 or 2.
template <typename ColourOf>
void put_row(const FrameTarget& target, const WindowLayout& layout, const Span& span, std::int32_t y,
             ColourOf colour_of) {
  const std::int32_t s = layout.scale;
  // The destination starts at the scaled position of span.first_x in target row offset_y + y * s.
  std::uint32_t* out = target.row(layout.offset_y + y * s) + layout.offset_x + span.first_x * s;
  if (s == 1) {
    for (std::int32_t x = span.first_x; x < span.end_x; ++x) *out++ = colour_of(x);
    return;
  }
  // At scale 2 each colour goes twice across; the memcpy below then copies the finished row into
  // the next target row, so each page pixel covers 2 x 2.
  for (std::int32_t x = span.first_x; x < span.end_x; ++x) {
    const std::uint32_t colour = colour_of(x);
    *out++ = colour;
    *out++ = colour;
  }
  // The byte count is the span width times 2 pixels times 4 bytes.
  std::uint32_t* first = target.row(layout.offset_y + y * s) + layout.offset_x + span.first_x * s;
  std::memcpy(target.row(layout.offset_y + y * s + 1) + layout.offset_x + span.first_x * s, first,
              static_cast<std::size_t>(span.end_x - span.first_x) * 2 * 4);
}

}  // namespace

void draw_page32(const Image& page, const FrameTarget& target, const WindowLayout& layout) {
  // No pixels: nothing is drawn.
  if (page.pixels == nullptr) return;
  const Span span = visible_span(page.width, page.height, target, layout);
  if (span.empty()) return;
  const std::uint32_t* pixels = page.pixels32();
  for (std::int32_t y = span.first_y; y < span.end_y; ++y) {
    // Page rows are exactly page.width pixels apart; the page has no pitch of its own.
    const std::uint32_t* source = pixels + std::size_t{page.width} * y;
    if (layout.scale == 1) {
      std::memcpy(target.row(layout.offset_y + y) + layout.offset_x + span.first_x, source + span.first_x,
                  static_cast<std::size_t>(span.end_x - span.first_x) * 4);
    } else {
      put_row(target, layout, span, y, [source](std::int32_t x) { return source[x]; });
    }
  }
}

bool draw_palette_page(const Image& page, const FrameTarget& target, const WindowLayout& layout,
                       PalettePageCopy& copy, bool full) {
  // Returns false without drawing, and leaves the copy untouched, when either pointer is null.
  if (page.pixels == nullptr || page.palette == nullptr) return false;
  const std::size_t count = std::size_t{page.width} * page.height;
  // An empty copy never counts as the same, so the first call always draws. Pixels are compared as
  // one byte each, and the palette as 256 entries of 4 bytes.
  const bool same = copy.pixels.size() == count && copy.palette.size() == 256 &&
                    std::memcmp(copy.pixels.data(), page.pixels, count) == 0 &&
                    std::memcmp(copy.palette.data(), page.palette, 256 * 4) == 0;
  if (same && !full) return false;
  // The copy is refreshed before clipping, so a page lying wholly outside the frame still counts
  // as drawn and returns true.
  copy.pixels.assign(page.pixels, page.pixels + count);
  copy.palette.assign(page.palette, page.palette + 256);
  const Span span = visible_span(page.width, page.height, target, layout);
  if (span.empty()) return true;
  // Colours come from the copy's palette, which now equals the page's.
  const std::uint32_t* palette = copy.palette.data();
  for (std::int32_t y = span.first_y; y < span.end_y; ++y) {
    const std::uint8_t* source = copy.pixels.data() + std::size_t{page.width} * y;
    put_row(target, layout, span, y, [source, palette](std::int32_t x) { return palette[source[x]]; });
  }
  return true;
}

}  // namespace voran

/*
 * Splits the composition into at most three runs (before, inside and after the target clause),
 * renders each with SDL_ttf's shaded UTF-16 call and blits them side by side, moving x on by each
 * piece's width. The run holding the cursor is drawn in two parts with a rendered "|" between
 * them. The summed x is the width that the overlay code later presents.
 */
#include "console/frame/ime_overlay_drawing.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace voran {

namespace {

constexpr SDL_Color black{0, 0, 0, 0};
constexpr SDL_Color white{255, 255, 255, 0};

struct Segment {
  std::int32_t first;
  std::int32_t end;
  bool target;
};

// Copies a rendered piece to the overlay at x and returns its width; a piece
// the renderer could not make adds nothing.
std::int32_t place(SDL_Surface* overlay, SDL_Surface* piece, std::int32_t x) {
  if (piece == nullptr) return 0;
  SDL_Rect at{static_cast<Sint16>(std::min<std::int32_t>(x, 32767)), 0, 0, 0};
  SDL_UpperBlit(piece, nullptr, overlay, &at);
  std::int32_t width = piece->w;
  SDL_FreeSurface(piece);
  return width;
}

std::int32_t draw_units(SDL_Surface* overlay, TTF_Font* font, const std::uint16_t* text, std::int32_t first,
                        std::int32_t end, bool target, std::int32_t x) {
  if (end <= first) return 0;
  // The run is copied and a zero appended, because the renderer takes a zero-terminated string.
  std::vector<Uint16> units(text + first, text + end);
  units.push_back(0);
  return place(overlay,
               TTF_RenderUNICODE_Shaded(font, units.data(), target ? white : black, target ? black : white), x);
}

}  // namespace

std::int32_t draw_composition(SDL_Surface* overlay, _TTF_Font* font, const std::uint16_t* text,
                              std::int32_t cursor, std::int32_t position, std::int32_t length) {
  std::int32_t t = 0;
  while (text[t] != 0) ++t;
  // The values come from the input method; keep every split inside the text.
  const std::int32_t s = std::clamp(position, 0, t);
  const std::int32_t n = std::clamp(length, 0, t - s);
  const std::int32_t k = std::clamp(cursor, 0, t);

  std::vector<Segment> segments;
  std::size_t cursor_segment = 0;
  // With no clause the whole text is one plain segment holding the cursor; an empty text draws no
  // run but still gets the bar.
  if (n == 0) {
    segments.push_back({0, t, false});
  } else {
    if (s > 0) segments.push_back({0, s, false});
    segments.push_back({s, s + n, true});
    if (s + n < t) segments.push_back({s + n, t, false});
    const std::size_t target = s > 0 ? 1 : 0;
    // The segment before the target takes the cursor only when it exists and k <= s. For 6 units
    // with s=2, n=3: k=5 is past 2 but within 5, so the target (index 1) takes it, while k=6 falls
    // to index 2.
    if (s > 0 && k <= s) {
      cursor_segment = 0;
    } else if (k <= s + n) {
      cursor_segment = target;
    } else {
      cursor_segment = target + 1;
    }
  }

  std::int32_t x = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& segment = segments[i];
    if (i != cursor_segment) {
      x += draw_units(overlay, font, text, segment.first, segment.end, segment.target, x);
      continue;
    }
    x += draw_units(overlay, font, text, segment.first, k, segment.target, x);
    x += place(overlay, TTF_RenderUTF8_Shaded(font, "|", black, white), x);
    x += draw_units(overlay, font, text, k, segment.end, segment.target, x);
  }
  return x;
}

}  // namespace voran

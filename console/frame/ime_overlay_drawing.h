// ime_overlay_drawing: draws an input-method composition into the overlay
// surface: the plain parts black on white, the target clause white on black,
// and a "|" bar at the cursor, left to right from the top left corner.
//
// Needs: SDL, SDL_ttf.
#pragma once

#include <cstdint>

struct SDL_Surface;
struct _TTF_Font;

namespace voran {

// Draws the zero-terminated UTF-16 composition text with its cursor and its
// target clause (position and length, length 0 for none), all in units of the
// text, into overlay at y = 0 from x = 0. Returns the width drawn. Values
// outside the text are taken to its nearest end.
std::int32_t draw_composition(SDL_Surface* overlay, _TTF_Font* font, const std::uint16_t* text,
                              std::int32_t cursor, std::int32_t position, std::int32_t length);

}  // namespace voran

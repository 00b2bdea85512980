// style: the colours and strokes of the pictures, shared with the tests that
// find figures in them by colour.
//
// Needs: nothing.
#pragma once

#include <cstdint>

namespace voran::plot {

struct Colour {
  std::uint8_t r, g, b;
  double red() const { return r / 255.0; }
  double green() const { return g / 255.0; }
  double blue() const { return b / 255.0; }
};

inline constexpr Colour background{255, 255, 255};
inline constexpr Colour ink{20, 20, 20};                 // texts
inline constexpr Colour ring_colour{175, 175, 175};
inline constexpr Colour spoke_colour{140, 140, 140};
inline constexpr Colour dot_colour{31, 119, 180};
inline constexpr double dot_alpha = 0.5;
inline constexpr Colour density_light{222, 235, 247};   // one case in a cell
inline constexpr Colour density_dark{8, 48, 107};       // the fullest cell
inline constexpr Colour centroid_colour{214, 39, 40};
inline constexpr Colour confidence_colour{230, 97, 1};   // solid
inline constexpr Colour prediction_colour{94, 60, 153};  // dashed
inline constexpr Colour polygon_colour{27, 158, 119};    // dotted
inline constexpr Colour bar_colours[] = {{31, 119, 180}, {255, 127, 14}, {44, 160, 44}};
inline constexpr Colour grid_colour{215, 215, 215};
inline constexpr Colour perfect_correction_colour{190, 30, 45};  // the line SIA = TIA

// Reference sizes in pixels of a 1200-pixel picture.
inline constexpr double centroid_radius = 11;
inline constexpr double figure_line_width = 3.5;

}  // namespace voran::plot

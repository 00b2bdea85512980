// refraction: a manifest refraction (sphere, cylinder in either sign, axis)
// put into plus-cylinder form and carried from the spectacle plane to the
// corneal plane, and the astigmatism it stands for as a double-angle vector.
//
// Needs: geometry.
#pragma once

#include "series/core/geometry.h"

namespace voran::series {

struct Refraction {
  double sphere = 0;
  double cylinder = 0;
  double axis = 0;  // degrees
};

// The same refraction with a non-negative cylinder: a negative one becomes
// (S + C, -C, axis + 90), the axis in [0, 180).
Refraction plus_cylinder(const Refraction& r);

// The refraction at the corneal plane, in plus-cylinder form: each principal
// meridian's power F becomes F / (1 - d F), d the vertex distance in metres.
Refraction at_corneal_plane(const Refraction& r, double vertex_mm);

// Sphere plus half the cylinder.
double spherical_equivalent(const Refraction& r);

// The astigmatism of a refraction: its plus cylinder at the plus-cylinder
// axis, as a double-angle vector.
Vec2 astigmatism_vector(const Refraction& r);

}  // namespace voran::series

// fonts: the DejaVu Sans faces every picture is lettered in, found through
// fontconfig and handed to cairo.
//
// Needs: fontconfig, cairo's FreeType backend.
#pragma once

#include <cairo.h>

namespace voran::plot {

// The regular or bold face, looked up once and kept for the whole run.
// Throws std::runtime_error when fontconfig offers no DejaVu Sans face (the
// Debian package fonts-dejavu-core brings it).
cairo_font_face_t* dejavu_face(bool bold);

}  // namespace voran::plot

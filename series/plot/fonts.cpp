// fonts: DejaVu Sans through fontconfig.
#include "series/plot/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>
#include <string>

namespace voran::plot {

namespace {

cairo_font_face_t* find_face(const char* name) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (pattern == nullptr) throw std::runtime_error("fontconfig cannot read the font name " + std::string(name));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* family = nullptr;
  // fontconfig always answers with some face: make sure it is the one asked for.
  if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != "DejaVu Sans") {
    if (match != nullptr) FcPatternDestroy(match);
    throw std::runtime_error(std::string("no ") + name +
                             " font found by fontconfig (Debian package fonts-dejavu-core)");
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);  // the face keeps its own reference
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cairo cannot use the font ") + name);
  return face;
}

}  // namespace

cairo_font_face_t* dejavu_face(bool bold) {
  static cairo_font_face_t* const regular = find_face("DejaVu Sans");
  static cairo_font_face_t* const heavy = find_face("DejaVu Sans:bold");
  return bold ? heavy : regular;
}

}  // namespace voran::plot

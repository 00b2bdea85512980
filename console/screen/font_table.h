// font_table: the 1024 font entries, six built-in bitmap fonts and up to 992
// TrueType fonts loaded through the renderer.
//
// Needs: errors, image, image_table and screen (select_font acts on images),
// present_pause, shared_words, code_page, platform/windows_path, the renderer
// (TTF_Init must have run before load_font).
#pragma once

#include <cstdint>
#include <string>

struct _TTF_Font;

namespace voran {

using FontHandle = std::int32_t;

inline constexpr std::int32_t font_bold = 1;
inline constexpr std::int32_t font_italic = 2;
inline constexpr std::int32_t font_underline = 4;
inline constexpr std::int32_t font_dontblend = 8;
inline constexpr std::int32_t font_monospace = 16;
inline constexpr std::int32_t font_unicode = 32;

inline constexpr int font_table_size = 1024;

struct FontEntry {
  _TTF_Font* renderer = nullptr;  // empty for built-in fonts and free slots
  std::int32_t cell_height = 0;
  std::int32_t cell_width = 0;    // 0 for a proportional font
  std::int32_t options = 0;
};

extern FontEntry font_table[font_table_size];

// Clears the table (closing the renderer fonts still open) and sets the
// built-in fonts 8, 9, 14, 15, 16 and 17.
void reset_font_table();

// Valid: built-in, or 32 to 1023 with a renderer font.
bool font_is_valid(FontHandle font);

FontHandle load_font(const std::string& path, double size, const std::string& options, std::int32_t options_given);
FontHandle open_font(const char* path, double size, std::int32_t bits);
void select_font(FontHandle font, std::int32_t image, std::int32_t image_given);
std::int32_t text_pixel_width(const std::string& text, std::int32_t image, std::int32_t image_given);
FontHandle free_font(FontHandle font);

// The renderer's side, shared by printing and the text width.

// The UCS-2 unit a character is rendered as: the code page table for a byte,
// the low 16 bits of the character with the UNICODE option.
std::uint16_t font_character_unit(const FontEntry& font, std::uint32_t character);

// One character rendered alone in white: 8-bit pixels, for solid rendering
// non-zero where the glyph is set, for shaded rendering the coverage 0 to
// 255. Empty (no pixels) when the renderer returned nothing.
class RenderedGlyph {
 public:
  RenderedGlyph(const FontEntry& font, std::uint16_t unit, bool solid);
  ~RenderedGlyph();
  RenderedGlyph(const RenderedGlyph&) = delete;
  RenderedGlyph& operator=(const RenderedGlyph&) = delete;

  bool empty() const { return surface_ == nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* row(int y) const { return pixels_ + y * pitch_; }

 private:
  void* surface_ = nullptr;
  const std::uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
};

// Whether glyphs go to an image solid (palette image, blending switched off,
// or a DONTBLEND font) rather than shaded.
bool renders_solid(std::uint8_t bytes_per_pixel, std::uint8_t blend_off, const FontEntry& font);

}  // namespace voran

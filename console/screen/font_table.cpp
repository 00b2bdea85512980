#include "console/screen/font_table.h"

namespace voran {

// The table and its built-in entries only; loading, selecting and measuring
// fonts arrive with the font code, which replaces this file.
FontEntry font_table[font_table_size];

void reset_font_table() {
  for (FontEntry& entry : font_table) entry = FontEntry{};
  // handle          renderer  height  width  options
  font_table[8]  = {nullptr,   8,      8,     font_monospace};
  font_table[9]  = {nullptr,   8,      16,    font_monospace};
  font_table[14] = {nullptr,   14,     8,     font_monospace};
  font_table[15] = {nullptr,   14,     16,    font_monospace};
  font_table[16] = {nullptr,   16,     8,     font_monospace};
  font_table[17] = {nullptr,   16,     16,    font_monospace};
}

bool font_is_valid(FontHandle font) {
  if (font == 8 || font == 9 || font == 14 || font == 15 || font == 16 || font == 17) return true;
  return font >= 32 && font < font_table_size && font_table[font].renderer != nullptr;
}

}  // namespace voran

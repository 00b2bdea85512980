#include "console/screen/font_table.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "console/runtime/code_page.h"
#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/present_pause.h"
#include "console/screen/screen.h"
#include "platform/windows_path.h"

namespace voran {

FontEntry font_table[font_table_size];

namespace {

// Taken to change which slots are in use (the main and program threads both
// open fonts).
std::mutex table_lock;

constexpr FontHandle first_loaded = 32;

//                 handle  cell height  cell width
struct BuiltIn { FontHandle handle; std::int32_t height; std::int32_t width; };
constexpr std::array<BuiltIn, 6> built_in_fonts{{
    {8, 8, 8},
    {14, 14, 8},
    {16, 16, 8},
    {9, 8, 16},
    {15, 14, 16},
    {17, 16, 16},
}};

bool is_built_in(FontHandle font) {
  for (const BuiltIn& entry : built_in_fonts) {
    if (entry.handle == font) return true;
  }
  return false;
}

bool is_loaded(FontHandle font) {
  return font >= first_loaded && font < font_table_size && font_table[font].renderer != nullptr;
}

//                                          word         bit
constexpr std::array<std::pair<std::string_view, std::int32_t>, 6> option_words{{
    {"BOLD", font_bold},
    {"ITALIC", font_italic},
    {"UNDERLINE", font_underline},
    {"DONTBLEND", font_dontblend},
    {"MONOSPACE", font_monospace},
    {"UNICODE", font_unicode},
}};

// The option bits of an options text, or -1 when a part is no option word
// (an empty part included) or a word comes twice.
std::int32_t parse_options(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::int32_t bits = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = upper.find(',', start);
    std::string_view part(upper);
    part = part.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    std::int32_t bit = 0;
    for (const auto& [word, value] : option_words) {
      if (part == word) bit = value;
    }
    if (bit == 0 || (bits & bit) != 0) return -1;
    bits |= bit;
    if (comma == std::string::npos) return bits;
    start = comma + 1;
  }
}

// Round to the nearest integer, ties to even.
double round_half_even(double value) {
  double floor_value = std::floor(value);
  double fraction = value - floor_value;
  if (fraction > 0.5) return floor_value + 1;
  if (fraction < 0.5) return floor_value;
  return std::fmod(floor_value, 2.0) == 0 ? floor_value : floor_value + 1;
}

// Opens the file so that its line height comes as near the cell height + 2 as
// the point sizes allow: a probe at 1000 points gives the estimate, then one
// correction down and one up. Returns the font and its cell height.
TTF_Font* open_at_cell_height(const char* path, double size, std::int32_t& cell_height) {
  if (size < 1) {
    TTF_Font* font = TTF_OpenFont(path, static_cast<int>(size * 1000));
    if (font == nullptr) return nullptr;
    cell_height = TTF_FontHeight(font) - 2;
    if (cell_height < 1) {
      TTF_CloseFont(font);
      return nullptr;
    }
    return font;
  }
  cell_height = static_cast<std::int32_t>(round_half_even(size));
  const int target = cell_height + 2;

  TTF_Font* probe = TTF_OpenFont(path, 1000);
  if (probe == nullptr) return nullptr;
  const int probe_height = TTF_FontHeight(probe);
  TTF_CloseFont(probe);
  if (probe_height <= 0) return nullptr;  // no usable metrics: nothing to scale by

  int points = static_cast<int>(target * (1000.0 / probe_height));
  TTF_Font* font = TTF_OpenFont(path, points);
  if (font == nullptr) return nullptr;
  if (TTF_FontHeight(font) > target) {
    TTF_CloseFont(font);
    points -= 1;
    font = TTF_OpenFont(path, points);
    if (font == nullptr) return nullptr;
  }
  if (TTF_FontHeight(font) < target) {
    TTF_CloseFont(font);
    points += 1;
    font = TTF_OpenFont(path, points);
    if (font == nullptr) return nullptr;
  }
  return font;
}

// The image that select_font and text_pixel_width act on; nullptr after
// raising error 258 for an invalid negative handle.
Image* resolve_target(ImageHandle image, std::int32_t image_given) {
  if ((image_given & 1) == 0) return write_image();
  std::int64_t slot = image < 0 ? -static_cast<std::int64_t>(image) : resolve_page(image);
  Image* record = slot <= INT32_MAX ? image_in_slot(static_cast<std::int32_t>(slot)) : nullptr;
  if (record == nullptr || record->in_use == 0) {
    raise_error(error_code::invalid_handle);
    return nullptr;
  }
  return record;
}

// Every image record handed out so far (slots 0 and 1 are reserved).
template <typename Visit>
void for_each_image(Visit visit) {
  for (std::int32_t slot = 2;; ++slot) {
    Image* record = image_in_slot(slot);
    if (record == nullptr) return;
    if (record->in_use != 0) visit(*record);
  }
}

}  // namespace

void reset_font_table() {
  std::lock_guard<std::mutex> lock(table_lock);
  for (FontEntry& entry : font_table) {
    if (entry.renderer != nullptr) TTF_CloseFont(entry.renderer);
    entry = FontEntry{};
  }
  for (const BuiltIn& font : built_in_fonts) {
    font_table[font.handle] = FontEntry{nullptr, font.height, font.width, font_monospace};
  }
}

bool font_is_valid(FontHandle font) { return is_built_in(font) || is_loaded(font); }

FontHandle load_font(const std::string& path, double size, const std::string& options,
                     std::int32_t options_given) {
  if (error_pending()) return 0;
  // A size that is not a number is refused like one too small: it has no point size.
  if (!(size >= 0.001)) {
    raise_error(error_code::illegal_function_call);
    return 0;
  }
  if (size >= 1000.5) return 0;
  std::int32_t bits = 0;
  if (options_given == 1 && !options.empty()) {
    bits = parse_options(options);
    if (bits < 0) {
      raise_error(error_code::illegal_function_call);
      return 0;
    }
  }
  FontHandle font = open_font(path.c_str(), size, bits);
  return font == 0 ? -1 : font;
}

FontHandle open_font(const char* path, double size, std::int32_t bits) {
  // The composition font is opened on the main thread while the script may
  // load its own: a slot is taken and filled under the one lock.
  std::lock_guard<std::mutex> lock(table_lock);
  FontHandle slot = first_loaded;
  while (slot < font_table_size && font_table[slot].renderer != nullptr) ++slot;
  if (slot == font_table_size) return 0;

  std::int32_t cell_height = 0;
  // Paths come in the Windows form ("C:\\Windows\\fonts\\x.ttf").
  TTF_Font* font = open_at_cell_height(platform::native_path(path).c_str(), size, cell_height);
  if (font == nullptr) return 0;
  TTF_SetFontStyle(font, bits & 7);

  std::int32_t cell_width = 0;
  if (bits & font_monospace) {
    if (TTF_FontFaceIsFixedWidth(font) == 0) {
      TTF_CloseFont(font);
      return 0;
    }
    const Uint16 space[2] = {0x0020, 0};
    SDL_Color white{255, 255, 255, 0};
    SDL_Surface* surface = TTF_RenderUNICODE_Solid(font, space, white);
    // Without a measured cell a fixed-width font has no columns: refuse it.
    if (surface == nullptr || surface->w <= 0) {
      if (surface != nullptr) SDL_FreeSurface(surface);
      TTF_CloseFont(font);
      return 0;
    }
    cell_width = surface->w;
    SDL_FreeSurface(surface);
  }
  font_table[slot] = FontEntry{font, cell_height, cell_width, bits};
  return slot;
}

void select_font(FontHandle font, ImageHandle image, std::int32_t image_given) {
  if (error_pending()) return;
  Image* target = resolve_target(image, image_given);
  if (target == nullptr) return;
  if (!font_is_valid(font)) {
    raise_error(error_code::invalid_handle);
    return;
  }
  if (target->is_text != 0 && (font_table[font].options & font_monospace) == 0) {
    raise_error(error_code::illegal_function_call);
    return;
  }
  if (target->is_text != 0 && (target->flags & display_page) != 0) {
    // The presenter draws text pages cell by cell in their font: hold it while
    // every page of the screen changes font.
    bool paused = begin_screen_change();
    for (std::int32_t page = 0; page < page_count(); ++page) {
      Image* record = page_slot(page) != 0 ? image_in_slot(page_slot(page)) : nullptr;
      if (record != nullptr && record->in_use != 0) record->font = font;
    }
    previous_frame_mark.store(0);
    end_screen_change(paused);
    return;
  }
  set_image_font(*target, font);
}

std::int32_t text_pixel_width(const std::string& text, ImageHandle image, std::int32_t image_given) {
  if (error_pending()) return 0;
  Image* target = resolve_target(image, image_given);
  if (target == nullptr) return 0;
  if (target->is_text != 0) {
    raise_error(error_code::illegal_function_call);
    return 0;
  }
  if (text.empty()) return 0;
  if (target->font < first_loaded) return static_cast<std::int32_t>(8 * text.size());
  if (!is_loaded(target->font)) return 0;
  const FontEntry& font = font_table[target->font];
  const bool solid = renders_solid(target->bytes_per_pixel, target->blend_off, font);
  std::int32_t sum = 0;
  for (unsigned char byte : text) {
    RenderedGlyph glyph(font, font_character_unit(font, byte), solid);
    if (glyph.empty()) return 0;
    sum += font.cell_width != 0 ? font.cell_width : glyph.width();
  }
  return sum;
}

FontHandle free_font(FontHandle font) {
  if (error_pending()) return 0;
  if (!is_loaded(font)) {
    raise_error(error_code::invalid_handle);
    return 0;
  }
  bool in_use = false;
  for_each_image([&](Image& record) { in_use = in_use || record.font == font; });
  if (in_use) {
    raise_error(error_code::illegal_function_call);
    return 0;
  }
  std::lock_guard<std::mutex> lock(table_lock);
  TTF_CloseFont(font_table[font].renderer);
  font_table[font] = FontEntry{};
  return font;
}

std::uint16_t font_character_unit(const FontEntry& font, std::uint32_t character) {
  if (font.options & font_unicode) return static_cast<std::uint16_t>(character & 0xFFFF);
  return code_page_table[character & 0xFF];
}

bool renders_solid(std::uint8_t bytes_per_pixel, std::uint8_t blend_off, const FontEntry& font) {
  return bytes_per_pixel == 1 || (bytes_per_pixel == 4 && blend_off != 0) || (font.options & font_dontblend) != 0;
}

RenderedGlyph::RenderedGlyph(const FontEntry& font, std::uint16_t unit, bool solid) {
  if (font.renderer == nullptr) return;
  const Uint16 text[2] = {unit, 0};
  SDL_Color white{255, 255, 255, 0};
  SDL_Surface* surface = solid ? TTF_RenderUNICODE_Solid(font.renderer, text, white)
                               : TTF_RenderUNICODE_Shaded(font.renderer, text, white, white);
  if (surface == nullptr) return;
  if (surface->format->BytesPerPixel != 1 || SDL_MUSTLOCK(surface)) {
    SDL_FreeSurface(surface);  // not the 8-bit surface the renderer promises
    return;
  }
  surface_ = surface;
  pixels_ = static_cast<const std::uint8_t*>(surface->pixels);
  width_ = surface->w;
  height_ = surface->h;
  pitch_ = surface->pitch;
}

RenderedGlyph::~RenderedGlyph() {
  if (surface_ != nullptr) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

}  // namespace voran

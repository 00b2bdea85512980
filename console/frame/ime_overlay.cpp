/*
 * Keeps the composition overlay surface, the width last drawn into it and the composition font as
 * file-level state that the start, event-pass, catch-up, present and reset functions share.
 * start_input_method must run first: it makes the surface, starts the library and fills the font
 * candidates that open_composition_font tries later. Each handled event clears the overlay to
 * white, then either redraws the composition or types the committed UTF-16 units as key presses,
 * and moves the library's queue on. present_input_method_overlay copies the drawn width to the
 * window's right edge.
 */
#include "console/frame/ime_overlay.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "console/frame/ime_messages.h"
#include "console/frame/ime_overlay_drawing.h"
#include "console/ime/input_method.h"
#include "console/input/keyboard.h"
#include "console/screen/font_table.h"
#include "platform/windows_path.h"

namespace voran {

namespace {

SDL_Surface* overlay = nullptr;
std::int32_t width = 0;  // of the last drawn composition; 0 before the first
std::array<std::string, 4> font_candidates;
// Set on the first attempt, so that a font that cannot be opened is not searched for again on
// every pass; reset clears it.
bool font_tried = false;
_TTF_Font* font = nullptr;

void open_composition_font() {
  font_tried = true;
  // Tries the candidates in order and keeps the first one that open_font gives a nonzero handle
  // for; when none opens, font stays null and change events draw nothing.
  for (const std::string& candidate : font_candidates) {
    FontHandle handle = open_font(platform::native_path(candidate).c_str(), composition_font_size, 0);
    if (handle != 0) {
      font = font_table[handle].renderer;
      return;
    }
  }
}

void handle_first_event() {
  switch (InputMethod_GetCurrentMessage()) {
    case INPUT_METHOD_MESSAGE_CHANGE:
      if (font != nullptr) {
        // Only a drawn change sets width; after a result event the overlay is white but width
        // keeps its previous value.
        width = draw_composition(overlay, font, InputMethod_GetCurrentEditingString(),
                                 InputMethod_GetCurrentCursorPosition(), InputMethod_GetCurrentCompositionPosition(),
                                 InputMethod_GetCurrentCompositionLength());
      }
      break;
    case INPUT_METHOD_MESSAGE_RESULT:
      // Each UTF-16 unit of the committed string becomes one press and release, stopping at the
      // terminating zero, or at once on a null string.
      for (const std::uint16_t* unit = InputMethod_GetCurrentEditingString(); unit != nullptr && *unit != 0;
           ++unit) {
        key_down_unicode(*unit);
        key_up_unicode(*unit);
      }
      break;
    default:
      break;
  }
}

// Handles up to count queued events; true when there was one.
bool handle_queued_events(std::int32_t count) {
  if (composition_state.load() != 0 && font == nullptr && !font_tried) open_composition_font();
  bool handled = false;
  for (; count > 0 && InputMethod_GetEventNumber() > 0; --count) {
    SDL_FillRect(overlay, nullptr, 0xFFFFFFFF);
    handle_first_event();
    InputMethod_MoveNextEvent();
    handled = true;
  }
  return handled;
}

}  // namespace

void start_input_method() {
  overlay = SDL_CreateRGBSurface(0, overlay_width, overlay_height, 32, 0, 0, 0, 0);
  if (overlay == nullptr) std::exit(601);
  if (InputMethod_Init() != 0) std::exit(602);
  install_input_method_messages();
  const char* windows = std::getenv("WinDir");
  const std::string folder = windows != nullptr ? windows : "";
  font_candidates = {"cyberbit.ttf", folder + "\\fonts\\cyberbit.ttf", folder + "\\fonts\\arialuni.ttf",
                     folder + "\\fonts\\msmincho.ttf"};
}

void input_method_event_pass() {
  deliver_input_method_messages();
  if (!handle_queued_events(1)) return;
  // Wakes a waiting event loop; the event pass ignores it.
  SDL_Event expose{};
  expose.type = SDL_VIDEOEXPOSE;
  SDL_PushEvent(&expose);
}

void input_method_catch_up() {
  if (overlay == nullptr) return;
  handle_queued_events(InputMethod_GetEventNumber());
}

bool present_input_method_overlay(SDL_Surface* window) {
  if (width <= 0 || overlay == nullptr || window == nullptr) return false;
  SDL_Rect source{0, 0, static_cast<Uint16>(std::min(width, overlay_width)), overlay_height};
  // The composition is right-aligned: for an 800-pixel window and a width of 120, x is 680; the
  // source above is clipped to the overlay's 2048 columns.
  SDL_Rect target{static_cast<Sint16>(window->w - width), 0, 0, 0};
  SDL_UpperBlit(overlay, &source, window, &target);
  return true;
}

SDL_Surface* input_method_overlay() { return overlay; }
std::int32_t input_method_overlay_width() { return width; }
_TTF_Font* composition_font() { return font; }

void reset_input_method_overlay() {
  if (overlay != nullptr) SDL_FreeSurface(overlay);
  overlay = nullptr;
  width = 0;
  font_tried = false;
  font = nullptr;
  InputMethod_Quit();
}

}  // namespace voran

// ime_overlay: the main loop's side of input-method composition. At start-up
// it makes the 2048 x 32 overlay surface and starts the input-method library;
// in every event pass it opens the composition font once a composition begins
// and handles one queued composition event (a change is drawn into the
// overlay, a committed text is typed into the keyboard translation), and all
// of them before a key is handed on; the
// presenting step copies the drawn composition to the window's top right
// corner. All on the main thread.
//
// Needs: input_method (the input-method library), ime_messages, ime_overlay_drawing,
// keyboard (key_down_unicode, key_up_unicode, composition state), font_table
// (open_font), platform/windows_path, SDL.
#pragma once

#include <cstdint>

struct SDL_Surface;
struct _TTF_Font;

namespace voran {

inline constexpr int overlay_width = 2048;
inline constexpr int overlay_height = 32;
inline constexpr double composition_font_size = 29;

// Start-up, after the keyboard's start state: the overlay surface (the
// process ends with status 601 if it cannot be made), InputMethod_Init (602 on
// a nonzero result), the input-method messages in the keyboard hook, and the
// composition font candidates.
void start_input_method();

// Once per event pass, before the lock keys are synchronised.
void input_method_event_pass();

// Before the event pass hands a key to the keyboard: every queued composition
// event is handled, so that a text committed before the key was read is
// typed before it (a fast typist's Enter right after a commit ends the line
// with the text in it).
void input_method_catch_up();

// present_frame, after the page is in the window surface: copies the drawn
// composition to the top right corner. True while a composition is shown.
bool present_input_method_overlay(SDL_Surface* window);

// What the presenting step and tests look at.
SDL_Surface* input_method_overlay();
std::int32_t input_method_overlay_width();
_TTF_Font* composition_font();

// Back to the state before start-up: no overlay, no font tried, the library
// quit. The font table keeps a font that was opened. For tests.
void reset_input_method_overlay();

}  // namespace voran

// console_state: for tests and benchmarks that run console code in process.
// Puts the console's shared state back as a fresh process has it (the
// renderer started, the shared words at rest, no pending error, an empty key
// buffer, image table and font table, the glyph working copies), and makes
// the calculator's page as its script does.
//
// Needs: errors, shared_words, key_buffer, image, font_table, glyphs,
// present_pause, the renderer (SDL_ttf).
#pragma once

#include <SDL/SDL_ttf.h>

#include <string>

#include "console/input/key_buffer.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/present_pause.h"
#include "console/screen/screen.h"

namespace voran::test {

// The face that stands in for the calculator's font.
inline const std::string calculator_face = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Starts the renderer if it is not running; false when it cannot start.
// Every word reset here is 0 in a fresh process, and nothing that runs
// without the frame's threads sets it, so tests that never touch a word
// see no difference.
inline bool reset_console_state() {
  const bool renderer = TTF_WasInit() != 0 || TTF_Init() == 0;
  stop_request.store(0);
  stop_flag.store(0);
  event_flag.store(0);
  finished_threads.store(0);
  pause_bits.store(0);
  main_loop_running.store(0);
  present_pause.store(0);
  clear_pending_error();
  reset_key_buffer();
  reset_image_table();
  reset_font_table();
  init_glyphs();
  return renderer;
}

// The start-up text screen, then a fresh 870 x 600 32-bit page selected as
// the screen; no font chosen for it yet.
inline ImageHandle select_calculator_page() {
  select_screen(0, 0, 0, 0, 0, 1);
  const ImageHandle page = new_image(870, 600, 32, 1);
  select_screen(page, 0, 0, 0, 0, 1);
  return page;
}

struct CalculatorPage {
  ImageHandle page;
  FontHandle font;  // 32 or above when the face loaded
};

// The page as the script makes it: selected as the screen, with the
// monospaced face at 20 ("MONOSPACE, italic") loaded and selected.
inline CalculatorPage make_calculator_page() {
  const ImageHandle page = select_calculator_page();
  const FontHandle font = load_font(calculator_face, 20, "MONOSPACE, italic", 1);
  select_font(font, 0, 0);
  return {page, font};
}

}  // namespace voran::test

#include "console/frame/startup.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/frame/arrow_cursor.h"
#include "console/frame/clock.h"
#include "console/frame/command_line.h"
#include "console/frame/critical_error_box.h"
#include "console/frame/fullscreen.h"
#include "console/frame/ime_overlay.h"
#include "console/frame/main_loop.h"
#include "console/frame/threads.h"
#include "console/frame/timer.h"
#include "console/frame/window_icon.h"
#include "console/frame/working_folder.h"
#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"
#include "platform/ime_manager.h"
#include "platform/sound.h"
#include "platform/window_placement.h"

namespace voran {

namespace {

// The modes SDL offers for full screen, in its order.
void read_fullscreen_modes() {
  fullscreen_modes.clear();
  SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
  if (modes == nullptr || modes == reinterpret_cast<SDL_Rect**>(-1)) return;
  for (int i = 0; modes[i] != nullptr; ++i) {
    fullscreen_modes.push_back(ScreenMode{modes[i]->x, modes[i]->y, modes[i]->w, modes[i]->h});
  }
}

}  // namespace

int process_main(int argc, char** argv, ProgramEntry entry) {
  // Critical errors show their box from the first step on.
  install_critical_error_box();

  // Timed events: slot 0 in use, nothing attached. (Key traps are not part of
  // this program.)
  reset_timer_table();

  enter_program_folder();

  // The console's tables in their start state.
  reset_font_table();
  reset_image_table();
  std::memset(low_memory, 0, low_memory_size);

  command_line_text = join_arguments(argc, argv);

  // Xlib is used from more than one thread (the program thread's error boxes
  // and key states beside SDL's own connection): it must be made thread-safe
  // before SDL opens a connection.
  platform::prepare_window_threads();
  // Unless a video driver has been chosen, the X11 one alone: without a
  // reachable display SDL would otherwise fall back to drawing the window as
  // text art into the terminal. This way the start fails with its message.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "x11", 1);
  // Before SDL, which would open it for itself otherwise.
  platform::open_desktop_input_method();
  // SDL's search for a sound device must not talk into the terminal.
  platform::quiet_sound_library();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_CDROM) < 0) {
    std::fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
    std::exit(100);
  }
  std::atexit(SDL_Quit);

  start_clock();

  if (TTF_Init() == -1) std::exit(7000);
  std::atexit(TTF_Quit);

  seed_key_state();
  update_key_flags();

  // The overlay surface (601), the input-method library (602), its messages
  // in the keyboard hook and the composition font candidates.
  start_input_method();
  install_keyboard_hook();

  read_fullscreen_modes();

  SDL_EnableKeyRepeat(500, 30);
  key_repeat_on.store(1);
  SDL_EnableUNICODE(1);
  reset_key_buffer();

  set_window_icon();
  SDL_WM_SetCaption("Untitled", nullptr);
  create_arrow_cursor();

  // The palettes of the palette screen modes are constant data already
  // opaque; the glyphs get their one-byte-per-pixel working copies.
  init_glyphs();

  select_screen(0, 0, 0, 0, 0, 1);
  set_grow_on_demand(true);

  if (!start_program_thread(entry)) return 0;
  if (!start_timer_thread()) return 0;

  main_loop_running.store(1);
  run_main_loop();
}

}  // namespace voran

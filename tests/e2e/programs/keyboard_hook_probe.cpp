// Runs the keyboard translation on a real SDL window, with the keyboard hook
// on the X event stream, and reports on standard output, one line each:
// every keystroke that reaches the KeyBuffer as "c s", except that F12 prints
// flag byte 0x417 as "flags XX"; "pause" and "resume" for the pause bit, and
// "stop" when the Break request arrives (the probe then ends with status 0).
#include <SDL/SDL.h>

#include <cstdio>

#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"

using namespace voran;

namespace {

void report_keystrokes() {
  int head = low_memory_byte(key_buffer_head).load();
  int tail = low_memory_byte(key_buffer_tail).load();
  while (head != tail) {
    int c = low_memory[0x400 + head];
    int s = low_memory[0x401 + head];
    if (c == 0 && s == 0x86) {
      std::printf("flags %02X\n", low_memory[keyboard_flags_1]);
    } else {
      std::printf("%d %d\n", c, s);
    }
    head = head == 60 ? 30 : head + 2;
  }
  low_memory_byte(key_buffer_head).store(static_cast<std::uint8_t>(tail));
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
    return 100;
  }
  // The start-up's order: the hook goes in before the window has its size.
  reset_key_buffer();
  seed_key_state();
  update_key_flags();
  install_keyboard_hook();
  SDL_EnableKeyRepeat(500, 30);
  key_repeat_on = 1;
  SDL_EnableUNICODE(1);
  if (SDL_SetVideoMode(320, 200, 32, 0) == nullptr) {
    std::fprintf(stderr, "Unable to set the video mode: %s\n", SDL_GetError());
    return 101;
  }
  SDL_WM_SetCaption("keyboard hook probe", nullptr);

  int paused = 0;
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    SDL_Delay(16);
    update_key_repeat();
    sync_lock_keys();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN) on_key_down_event(event.key.keysym.sym, event.key.keysym.unicode);
      if (event.type == SDL_KEYUP) on_key_up_event(event.key.keysym.sym);
      if (event.type == SDL_QUIT) return 0;
    }
    report_keystrokes();
    int pause_now = pause_bits.load() & 1;
    if (pause_now != paused) std::printf(pause_now ? "pause\n" : "resume\n");
    paused = pause_now;
    if (stop_request.load() != 0) {
      std::printf("stop\n");
      std::fflush(stdout);
      SDL_Quit();
      return 0;
    }
    std::fflush(stdout);
  }
}

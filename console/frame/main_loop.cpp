#include "console/frame/main_loop.h"

#include <SDL.h>

#include <cstdlib>

#include "console/frame/arrow_cursor.h"
#include "console/frame/clock.h"
#include "console/frame/ime_overlay.h"
#include "console/frame/main_thread_calls.h"
#include "console/frame/present.h"
#include "console/frame/threads.h"
#include "console/input/keyboard.h"
#include "console/runtime/shared_words.h"
#include "platform/sleep.h"

namespace voran {

namespace {

void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      on_key_down_event(event.key.keysym.sym, event.key.keysym.unicode);
      break;
    case SDL_KEYUP:
      on_key_up_event(event.key.keysym.sym);
      break;
    case SDL_QUIT:
      if (exit_watch.load() == 0) take_end_path();
      exit_request.fetch_or(1);
      break;
    default:
      // Mouse and controller events belong to services this program does
      // not have; activation, resize and expose events need nothing.
      break;
  }
}

void event_pass() {
  update_key_repeat();
  input_method_event_pass();
  sync_lock_keys();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A text the input method committed before this key was read goes first.
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) input_method_catch_up();
    handle_event(event);
  }
}

}  // namespace

void run_main_loop() {
  int parity = 0;
  for (;;) {
    std::int32_t requested = 1;
    if (main_loop_pause.compare_exchange_strong(requested, 2)) {
      while (main_loop_pause.load() == 2) platform::sleep_ms(1);
    }
    update_clock();

    bool present_now = false;
    const std::int32_t child = child_program_wait.load();
    if (child == -1) {
      platform::sleep_ms(64);
      continue;
    }
    if (child != 0) {
      // Another program has the keyboard: present once, take no events.
      child_program_wait.store(-1);
      if (key_repeat_on.load() != 0) {
        SDL_EnableKeyRepeat(0, 0);
        key_repeat_on.store(0);
      }
      present_now = true;
    } else {
      platform::sleep_ms(15);
      platform::sleep_ms(1);
      if (stop_request.load() != 0) {
        // Releases a thread still waiting for a pause grant.
        main_loop_pause.store(2);
        take_end_path();
      }
      make_main_thread_calls();
      parity ^= 1;
      present_now = parity == 1;
    }

    if (present_now && automatic_presentation.load() != 0) present_frame();
    if (child_program_wait.load() != 0 || parity == 1) continue;
    event_pass();
  }
}

void take_end_path() {
  stop_flag.store(1);
  event_flag.store(1);
  wait_for_program_thread();
  while (finished_threads.load() != 3) platform::sleep_ms(16);
  SDL_ShowCursor(SDL_DISABLE);
  free_arrow_cursor();
  std::exit(0);
}

}  // namespace voran

#include "console/frame/threads.h"

#include <SDL.h>
#include <SDL_thread.h>
#include <pthread.h>

#include <cstdio>

#include "console/frame/arithmetic_trap.h"
#include "console/frame/closing_prompt.h"
#include "console/frame/timer.h"
#include "console/runtime/shared_words.h"
#include "platform/sleep.h"

namespace voran {

namespace {

ProgramEntry program_entry = nullptr;
SDL_Thread* program_thread = nullptr;
SDL_Thread* timer_thread = nullptr;

// The program thread's body. Nothing here may catch everything: stop_script
// ends the thread by unwinding its stack, which must run through to the end.
int run_program_thread(void*) {
  set_extended_precision();
  install_arithmetic_trap_handler();
  program_entry();
  end_program_with_prompt();
}

SDL_Thread* create_thread(int (*body)(void*)) {
  SDL_Thread* thread = SDL_CreateThread(body, nullptr);
  if (thread == nullptr) std::fprintf(stderr, "Unable to create thread: %s\n", SDL_GetError());
  return thread;
}

}  // namespace

void set_extended_precision() {
#if defined(__i386__) || defined(__x86_64__)
  // Precision control, bits 8 and 9 of the x87 control word: 11 = 64-bit significand.
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<std::uint16_t>(control | 0x0300);
  asm volatile("fldcw %0" : : "m"(control));
#endif
}

bool start_program_thread(ProgramEntry entry) {
  program_entry = entry;
  program_thread = create_thread(run_program_thread);
  return program_thread != nullptr;
}

bool start_timer_thread() {
  timer_thread = create_thread(run_timer_thread);
  return timer_thread != nullptr;
}

void wait_for_program_thread() {
  if (program_thread != nullptr) SDL_WaitThread(program_thread, nullptr);
  program_thread = nullptr;
}

void stop_script() {
  finished_threads.fetch_or(1);
  while (stop_flag.load() == 0) platform::sleep_ms(16);
  // Ends the thread from within: its stack unwinds (destructors run) without
  // returning into the script, and the main thread's wait returns.
  pthread_exit(nullptr);
}

void end_program() {
  stop_request.store(1);
  stop_script();
}

}  // namespace voran

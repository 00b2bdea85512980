// One key press through the keyboard translation: the SDL key-down and
// key-up of a typed character, of an extended key, and of a character typed
// with a modifier held, into the KeyBuffer.
#include <benchmark/benchmark.h>

#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"

namespace {

void press(std::uint32_t symbol, std::uint16_t unicode) {
  voran::on_key_down_event(symbol, unicode);
  voran::on_key_up_event(symbol);
}

void BM_TypedDigit(benchmark::State& state) {
  voran::reset_keyboard_state();
  for (auto _ : state) {
    voran::reset_key_buffer();
    press('4', '4');
  }
}
BENCHMARK(BM_TypedDigit);

void BM_ArrowKey(benchmark::State& state) {
  voran::reset_keyboard_state();
  for (auto _ : state) {
    voran::reset_key_buffer();
    press(276, 0);
  }
}
BENCHMARK(BM_ArrowKey);

// With Shift, Ctrl and both lock keys in the held-key list the lookups walk
// a longer list.
void BM_LetterWithModifiersHeld(benchmark::State& state) {
  voran::reset_keyboard_state();
  voran::on_key_down_event(301, 0);
  voran::on_key_down_event(300, 0);
  voran::on_key_down_event(304, 0);
  voran::on_key_down_event(306, 0);
  for (auto _ : state) {
    voran::reset_key_buffer();
    press('a', 1);
  }
  voran::reset_keyboard_state();
}
BENCHMARK(BM_LetterWithModifiersHeld);

}  // namespace

// Presenting: one present_frame of the calculator's 870 x 600 page (the whole
// page copied into the window surface and the window updated), and of the
// 80 x 25 start-up text screen with nothing changed. SDL's dummy video driver
// unless SDL_VIDEODRIVER names another (x11 with DISPLAY set measures a real
// window under Xvfb).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "console/frame/present.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/screen.h"

namespace {

// Video and the console tables start once; each benchmark run selects its
// own screen (the benchmark library calls a run several times).
bool start_video(benchmark::State& state) {
  static const bool started = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    voran::reset_font_table();
    voran::init_glyphs();
    voran::reset_image_table();
    return true;
  }();
  if (!started) state.SkipWithError(SDL_GetError());
  return started;
}

void BM_PresentCalculatorPage(benchmark::State& state) {
  if (!start_video(state)) return;
  static const voran::ImageHandle page = [] {
    const voran::ImageHandle handle = voran::new_image(870, 600, 32, 1);
    std::uint32_t* pixels = voran::image_in_slot(-handle)->pixels32();
    for (int i = 0; i < 870 * 600; ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    return handle;
  }();
  voran::select_screen(page, 0, 0, 0, 0, 1);
  voran::present_frame();  // sets the video mode
  for (auto _ : state) voran::present_frame();
  state.SetBytesProcessed(state.iterations() * 870 * 600 * 4);
}
BENCHMARK(BM_PresentCalculatorPage)->Unit(benchmark::kMillisecond);

void BM_PresentUnchangedTextScreen(benchmark::State& state) {
  if (!start_video(state)) return;
  voran::select_screen(0, 0, 0, 0, 0, 1);
  voran::present_frame();
  for (auto _ : state) voran::present_frame();
}
BENCHMARK(BM_PresentUnchangedTextScreen)->Unit(benchmark::kMillisecond);

}  // namespace

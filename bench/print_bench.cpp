// Printing the calculator's whole report page: the clear, every report line
// (literal lines through fit_text_on_line) and the exit prompt, on the 870 x 600
// page in the 20-pixel monospaced italic face.
#include <SDL/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "console/frame/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "tests/console/screen/report_page.h"

namespace {

void BM_PrintReportPage(benchmark::State& state) {
  using namespace voran;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    state.SkipWithError("TTF_Init failed");
    return;
  }
  reset_image_table();
  reset_font_table();
  init_glyphs();
  clear_pending_error();
  select_screen(0, 0, 0, 0, 0, 1);
  ImageHandle page = new_image(870, 600, 32, 1);
  select_screen(page, 0, 0, 0, 0, 1);
  FontHandle font = load_font("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 20, "MONOSPACE, italic", 1);
  if (font < 32) {
    state.SkipWithError("font not loaded");
    return;
  }
  select_font(font, 0, 0);
  for (auto _ : state) {
    test::print_report_page();
    benchmark::DoNotOptimize(write_image()->pixels);
  }
}
BENCHMARK(BM_PrintReportPage)->Unit(benchmark::kMillisecond);

}  // namespace

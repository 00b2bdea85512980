// Page costs: building the blend tables, and clearing the calculator's page.
#include <benchmark/benchmark.h>

#include "console/runtime/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/pixels.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"

namespace {

void BM_BuildBlendTables(benchmark::State& state) {
  for (auto _ : state) {
    if (!voran::rebuild_blend_tables()) state.SkipWithError("out of memory");
    benchmark::DoNotOptimize(voran::channel_blend(200, 100, 50));
  }
}
BENCHMARK(BM_BuildBlendTables)->Unit(benchmark::kMillisecond);

void BM_ClearCalculatorPage(benchmark::State& state) {
  voran::reset_image_table();
  voran::reset_font_table();
  voran::clear_pending_error();
  const voran::ImageHandle page = voran::new_image(870, 600, 32, 1);
  voran::select_screen(page, 0, 0, 0, 0, 1);
  for (auto _ : state) {
    voran::clear_screen(0, 0, 0);
    benchmark::DoNotOptimize(voran::read_pixel(869, 599));
  }
  state.SetBytesProcessed(state.iterations() * 870 * 600 * 4);
}
BENCHMARK(BM_ClearCalculatorPage)->Unit(benchmark::kMicrosecond);

}  // namespace

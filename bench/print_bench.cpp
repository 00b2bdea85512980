// Printing the calculator's whole report page: the clear, every report line
// (literal lines through fit_text_on_line) and the exit prompt, on the 870 x 600
// page in the 20-pixel monospaced italic face.
#include <benchmark/benchmark.h>

#include "console/runtime/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/screen.h"
#include "tests/console/screen/report_page.h"
#include "tests/support/console_state.h"

namespace {

void BM_PrintReportPage(benchmark::State& state) {
  using namespace voran;
  if (!test::reset_console_state()) {
    state.SkipWithError("TTF_Init failed");
    return;
  }
  if (test::make_calculator_page().font < 32) {
    state.SkipWithError("font not loaded");
    return;
  }
  for (auto _ : state) {
    test::print_report_page();
    benchmark::DoNotOptimize(write_image()->pixels);
  }
}
BENCHMARK(BM_PrintReportPage)->Unit(benchmark::kMillisecond);

}  // namespace

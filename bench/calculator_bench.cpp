// The calculator in process: how long the last Enter takes to become the
// finished report on the page, what one keystroke that the line editor
// takes back costs (two page copies and a redraw of the typed text), and the
// computation of one case alone (the series tool runs it a million times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "calculator/astigmatism.h"

#include "console/input/line_input.h"
#include "console/input/number_reader.h"
#include "tests/calculator/script_runner.h"
#include "tests/support/console_state.h"

namespace voran {
namespace {

using Clock = std::chrono::steady_clock;
using test::ScriptRunner;

// From the Enter of the seventh reading to the exit prompt on the page: the
// editor's last poll (up to 10 ms), the computation, the clear and the 29
// report rows. Each iteration types a whole case; only the Enter is timed.
void BM_EnterToReport(benchmark::State& state) {
  ScriptRunner runner;
  runner.start();
  for (auto _ : state) {
    ScriptRunner::type("42.5\r10\r43.5\r43.0\r15\r43.25\r120");
    test::wait_until([] { return ScriptRunner::editor_waits_at(25, 31); });
    auto start = Clock::now();
    ScriptRunner::type("\r");
    test::wait_until(ScriptRunner::report_shown, 60000);
    auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    // The next case: a down arrow whenever the buffer is empty (one typed
    // while the script still drains is drained; the new case's editor
    // ignores a two-byte key), until the new form waits for its first reading.
    test::wait_until([] {
      if (ScriptRunner::editor_waits_at(4, 22)) return true;
      if (ScriptRunner::key_buffer_empty()) ScriptRunner::type_extended(0x50);
      return false;
    });
  }
  runner.stop();
}
BENCHMARK(BM_EnterToReport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A Tab on an empty line becomes eight spaces that arrive without the key
// wait's 10 ms sleep, each echoed and taken back. Four Tabs give 32 rejected
// keystrokes; the same line with four ignored keys instead has the same
// sleeps and no rejection. The difference over 32 is one rejection.
void BM_RejectedKeystroke(benchmark::State& state) {
  test::reset_console_state();
  test::make_calculator_page();
  float value = 0;
  set_input_variable(1, &value, type_single);
  auto line = [](const std::string& keys) {
    clear_screen(0, 0, 0);
    set_text_cursor(4, 10, 0, 0, 0, 3);
    print_text("Pre-op K1=? ", 0);
    ScriptRunner::type(keys);
    auto start = Clock::now();
    read_line_input(1, 1);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  for (auto _ : state) {
    double with_rejections = line("\t\t\t\t\r");
    double without = line("\x0b\x0b\x0b\x0b\r");
    state.SetIterationTime(std::max(0.0, (with_rejections - without) / 32));
  }
}
BENCHMARK(BM_RejectedKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// compute_case over a table of made-up cases as a keratometer gives them (Ks
// to the hundredth between 38 and 50 D, whole axes and wounds), so that the
// branches see varied data; one item is one case.
void BM_ComputeCase(benchmark::State& state) {
  std::vector<CaseReadings> cases(4096);
  std::uint32_t seed = 1215;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % range);
  };
  for (CaseReadings& c : cases) {
    c.entry_pre_k1 = 38 + next(1200) / 100;
    c.entry_pre_axis1 = next(180);
    c.entry_pre_k2 = 38 + next(1200) / 100;
    c.entry_post_k1 = 38 + next(1200) / 100;
    c.entry_post_axis1 = next(180);
    c.entry_post_k2 = 38 + next(1200) / 100;
    c.entry_wound = next(360);
  }
  CaseResult result;
  for (auto _ : state) {
    for (const CaseReadings& c : cases) {
      compute_case(c, result);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cases.size()));
}
BENCHMARK(BM_ComputeCase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voran

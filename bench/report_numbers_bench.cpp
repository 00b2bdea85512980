// One case of the calculator: the computation and every numeric line of its
// report, as the report builds them (worked example readings).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "calculator/astigmatism.h"
#include "console/screen/picture_format.h"

namespace {

using voran::CaseResult;

void format_line(const std::string& picture, std::initializer_list<float> values, std::string& output) {
  output.clear();
  std::int32_t position = 0;
  for (float value : values) position = voran::format_picture(picture, value, position, output);
  benchmark::DoNotOptimize(output.data());
}

void BM_ComputeAndFormatCase(benchmark::State& state) {
  const std::string k_line = "     ###.##   ###";
  const std::string class_line = "     Sph= ###.#####   Cyl= ##.#####   Axis= ###   SE= ###.#####";
  const std::string induced_line = "  You have created     Sph ###.#####   Cyl ##.#####  at Axis ###";
  const std::string wound_line = "  Operated from ### degree direction --";
  const std::string wtw_line = "     With-the-Wound (WTW) you have created ###.#####";
  const std::string atw_line = "     Against-the-Wound (ATW) you have created ###.#####";
  voran::CaseReadings readings{42.5f, 10, 43.5f, 43.0f, 15, 43.25f, 120};
  CaseResult r;
  std::string output;
  output.reserve(128);
  for (auto _ : state) {
    benchmark::DoNotOptimize(readings);
    voran::compute_case(readings, r);
    format_line(k_line, {r.pre_k1, r.pre_axis1}, output);
    format_line(k_line, {r.pre_k2, r.pre_axis2}, output);
    format_line(class_line, {r.pre_sph, r.pre_cyl, r.pre_axis, r.pre_se}, output);
    format_line(k_line, {r.post_k1, r.post_axis1}, output);
    format_line(k_line, {r.post_k2, r.post_axis2}, output);
    format_line(class_line, {r.post_sph, r.post_cyl, r.post_axis, r.post_se}, output);
    format_line(induced_line, {r.induced_sph, r.induced_cyl, r.shown_axis}, output);
    format_line(wound_line, {r.wound_axis}, output);
    format_line(wtw_line, {r.wtw}, output);
    format_line(atw_line, {r.atw}, output);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeAndFormatCase);

void BM_ComputeCaseOnly(benchmark::State& state) {
  voran::CaseReadings readings{42.5f, 10, 43.5f, 43.0f, 15, 43.25f, 120};
  CaseResult r;
  for (auto _ : state) {
    benchmark::DoNotOptimize(readings);
    voran::compute_case(readings, r);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ComputeCaseOnly);

}  // namespace

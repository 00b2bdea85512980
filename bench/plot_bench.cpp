// Drawing and writing the pictures of one group: four double-angle plots and
// the two cumulative charts, for 1,000 cases (a dot each) and 1,000,000 cases
// (a density), as PNG and as SVG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "series/plot/figures.h"
#include "series/plot/file_names.h"
#include "series/plot/picture_file.h"

namespace {

using namespace voran::plot;

// Cases spread about a centroid as a series of small incisions gives them;
// the other figures are fixed, as drawing does not depend on their values.
std::vector<Point> spread_cases(std::size_t n) {
  std::mt19937_64 random(12345);
  std::normal_distribution<double> x(-0.4, 0.3), y(0.05, 0.25);
  std::vector<Point> cases(n);
  for (Point& p : cases) p = {x(random), y(random)};
  return cases;
}

// A picture's file, closed once written, as the program's outputs do.
class File {
 public:
  explicit File(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb")) {}
  ~File() { std::fclose(file_); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  operator std::FILE*() const { return file_; }

 private:
  std::FILE* file_;
};

void BM_GroupPictures(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const Format format = state.range(1) == 0 ? Format::png : Format::svg;
  const std::vector<Point> cases = spread_cases(n);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("voran_plot_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);

  DoubleAngleFigures plot;
  plot.group = "all cases";
  plot.n = n;
  plot.cases = cases;
  plot.centroid = {-0.4, 0.05};
  plot.centroid_magnitude = std::hypot(-0.4, 0.05);
  plot.centroid_meridian = 86.4;
  plot.confidence = Ellipse{plot.centroid, 0.02, 0.015, 5};
  plot.prediction = Ellipse{plot.centroid, 0.6, 0.5, 5};
  plot.polygon = {{-0.8, -0.5}, {0.1, -0.45}, {0.2, 0.4}, {-0.5, 0.55}, {-1.0, 0.1}};
  CumulativeFigures astigmatism{CumulativeKind::astigmatism, "all cases", n,
                                {{"Pre-op", {5, 15, 30, 45, 60, 72, 82, 90}},
                                 {"Post-op", {30, 55, 72, 85, 92, 96, 98, 99}}}};
  CumulativeFigures sia{CumulativeKind::sia, "all cases", n, {{"SIA", {20, 45, 70, 86, 94, 97, 99, 100}}}};

  for (auto _ : state) {
    for (Quantity q : {Quantity::preop, Quantity::sia, Quantity::wound_sia, Quantity::postop}) {
      plot.quantity = q;
      write_double_angle(plot, format, File(folder / picture_file_name("all", file_quantity(q), format)));
    }
    for (const CumulativeFigures* chart : {&astigmatism, &sia})
      write_cumulative(*chart, format, File(folder / picture_file_name("all", file_quantity(chart->kind), format)));
  }
  state.counters["cases/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GroupPictures)
    ->ArgNames({"cases", "svg"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

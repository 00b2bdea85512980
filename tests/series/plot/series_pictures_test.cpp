// The pictures of a real series run: the files each group gets, the figures
// where the summary (the JSON's figures) puts them, and the command line.
#include "series/plot/series_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../plot/picture_folder.h"
#include "../plot/picture_probe.h"
#include "series/plot/double_angle_plot.h"
#include "series/plot/style.h"

namespace voran::series {
namespace {

namespace fs = std::filesystem;

fs::path source_dir() { return fs::path(std::getenv("VORAN_SOURCE_DIR")); }
fs::path small_series() { return source_dir() / "tests/series/plot/small_series.csv"; }

SeriesResult run_small_series() {
  SeriesOptions options;
  options.files = {small_series().string()};
  options.group_by = {"incision"};
  options.summary.polygon = true;
  SeriesResult result;
  std::string message;
  EXPECT_EQ(run_series(options, result, message), SeriesStatus::ok) << message;
  return result;
}

TEST(SeriesPictures, EachGroupGetsSixPicturesInEachFormat) {
  const SeriesResult result = run_small_series();
  ASSERT_EQ(result.used, 9u);
  ASSERT_EQ(result.groups.size(), 2u);
  const fs::path folder = plot::test::fresh_folder("series_run") / "made";
  test::PictureFolder files(folder);
  write_series_pictures(result, {plot::Format::png, plot::Format::svg}, {}, files);
  std::set<std::string> names;
  for (const std::string& name : files.names) {
    EXPECT_GT(fs::file_size(folder / name), 0u) << name;
    names.insert(name);
  }
  EXPECT_EQ(files.names.size(), 3u * 6 * 2);
  EXPECT_EQ(names.size(), files.names.size()) << "a name given twice";
  for (const char* name : {"all-preop.png", "all-sia.svg", "all-wound-sia.png", "all-postop.svg",
                           "all-astigmatism-cumulative.png", "all-sia-cumulative.svg", "incision-temporal-wound-sia.svg",
                           "incision-superior-sia.png", "incision-superior-sia-cumulative.png"})
    EXPECT_EQ(names.count(name), 1u) << name;
}

// The SIA plot of all cases: the centroid marker where the summary's
// centroid maps, the case whose SIA is 0.50 D @ 90° (the first row) at the
// left of the centre.
TEST(SeriesPictures, TheSiaPlotDrawsTheSummarysFigures) {
  const SeriesResult result = run_small_series();
  const fs::path folder = plot::test::fresh_folder("series_sia");
  test::PictureFolder files(folder);
  write_series_pictures(result, {plot::Format::png}, {}, files);
  const plot::test::PngProbe png(folder / "all-sia.png");
  ASSERT_TRUE(png.ok());

  std::vector<plot::Point> cases;
  const plot::DoubleAngleFigures figures =
      double_angle_figures(result.all.sia, plot::Quantity::sia, "all cases", cases);
  ASSERT_EQ(cases.size(), 9u);
  ASSERT_TRUE(result.all.sia.confidence && result.all.sia.polygon);
  const plot::PolarLayout layout = plot::double_angle_layout(figures);

  const plot::Pixel centroid = plot::to_pixel(layout, {result.all.sia.centroid.x, result.all.sia.centroid.y});
  int left = png.width(), right = -1, top = png.height(), bottom = -1;
  for (int y = static_cast<int>(centroid.y) - 30; y <= centroid.y + 30; ++y)
    for (int x = static_cast<int>(centroid.x) - 30; x <= centroid.x + 30; ++x)
      if (plot::test::same(png.at(x, y), plot::centroid_colour))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(right, left) << "no centroid marker";
  EXPECT_NEAR((left + right + 1) / 2.0, centroid.x, 1.0);
  EXPECT_NEAR((top + bottom + 1) / 2.0, centroid.y, 1.0);

  EXPECT_NEAR(result.all.sia.points[0].x, -0.5, 1e-6);
  EXPECT_NEAR(result.all.sia.points[0].y, 0, 1e-6);
  const plot::Pixel ninety = plot::to_pixel(layout, {-0.5, 0});
  EXPECT_LT(ninety.x, layout.centre_x - 100);
  const plot::test::Rgb dot = png.at(ninety.x, ninety.y - 3);
  EXPECT_GT(dot.b, dot.r + 40) << "no dot at the left";
}

// The command line: --plot writes the pictures beside the JSON of the same
// run; a format other than png or svg is a usage error before anything is read.
class SeriesCommand : public ::testing::Test {
 protected:
  int run(const std::string& arguments) {
    const std::string program = (fs::path(std::getenv("VORAN_BUILD_DIR")) / "voran-series").string();
    const std::string line = "'" + program + "' " + arguments + " >/dev/null 2>" + (folder_ / "stderr").string();
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string stderr_text() {
    std::string text;
    if (std::FILE* f = std::fopen((folder_ / "stderr").c_str(), "r")) {
      for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
      std::fclose(f);
    }
    return text;
  }
  // A folder for each test: ctest runs the tests of this fixture side by side.
  fs::path folder_ = plot::test::fresh_folder(std::string("series_command_") +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SeriesCommand, PlotWritesEveryPictureOfEveryGroup) {
  const fs::path pictures = folder_ / "pictures";
  ASSERT_EQ(run("--group-by incision --plot '" + pictures.string() + "' --format svg,png '" +
                small_series().string() + "'"),
            0)
      << stderr_text();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(pictures)) files += entry.is_regular_file();
  EXPECT_EQ(files, 3 * 6 * 2);
  EXPECT_TRUE(fs::exists(pictures / "incision-temporal-wound-sia.svg"));
  EXPECT_TRUE(fs::exists(pictures / "all-sia-cumulative.png"));
}

// --plot-groups 1: the larger group (temporal, five cases) keeps its
// pictures, the other is named on standard output but still summarised.
TEST_F(SeriesCommand, PlotGroupsLimitsThePicturedGroups) {
  const fs::path pictures = folder_ / "pictures";
  const fs::path out = folder_ / "stdout";
  const std::string program = (fs::path(std::getenv("VORAN_BUILD_DIR")) / "voran-series").string();
  const std::string line = "'" + program + "' --group-by incision --plot-groups 1 --format png --plot '" +
                           pictures.string() + "' '" + small_series().string() + "' >'" + out.string() + "'";
  ASSERT_EQ(std::system(line.c_str()), 0);
  EXPECT_TRUE(fs::exists(pictures / "all-sia.png"));
  EXPECT_TRUE(fs::exists(pictures / "incision-temporal-sia.png"));
  EXPECT_FALSE(fs::exists(pictures / "incision-superior-sia.png"));
  std::string text;
  if (std::FILE* f = std::fopen(out.c_str(), "r")) {
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
  }
  EXPECT_NE(text.find("incision = superior (n = 4)"), std::string::npos) << text;
  EXPECT_NE(text.find("No pictures for 1 of 2 groups of incision (at most 1 a grouping, --plot-groups): superior\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(run("--plot-groups -1 --plot '" + pictures.string() + "' '" + small_series().string() + "'"), 2);
}

TEST_F(SeriesCommand, BadFormatsAndUnwritableFoldersAreErrors) {
  const std::string csv = "'" + small_series().string() + "'";
  EXPECT_EQ(run("--plot '" + folder_.string() + "' --format jpg " + csv), 2);
  EXPECT_NE(stderr_text().find("jpg"), std::string::npos) << stderr_text();
  EXPECT_EQ(run("--format png " + csv), 2) << "--format without --plot";
  // A file where the folder should be.
  std::FILE* f = std::fopen((folder_ / "taken").c_str(), "w");
  std::fclose(f);
  EXPECT_EQ(run("--plot '" + (folder_ / "taken").string() + "' " + csv), 2);
  EXPECT_NE(stderr_text().find((folder_ / "taken").string()), std::string::npos) << stderr_text();
}

}  // namespace
}  // namespace voran::series

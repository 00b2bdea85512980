// The picture pages of a report, rendered by poppler at 100 dpi: the SIA
// plot of all cases has its rings, its dots and its centroid where the
// plot's geometry and the page's placement put them; the page list says
// which page holds which pictures.
#include "series/report/picture_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "../plot/picture_probe.h"
#include "series/plot/series_pictures.h"
#include "series/plot/double_angle_plot.h"
#include "series/report/series_report.h"

namespace voran::report {
namespace {

namespace fs = std::filesystem;

constexpr double dpi = 100;

TEST(PicturePages, TheSiaPlotLiesWhereItsGeometryPutsItOnThePage) {
  series::SeriesOptions options;
  options.files = {(fs::path(std::getenv("VORAN_SOURCE_DIR")) / "tests/series/plot/small_series.csv").string()};
  options.group_by = {"incision"};
  options.summary.polygon = true;
  series::SeriesResult result;
  std::string message;
  ASSERT_EQ(series::run_series(options, result, message), series::SeriesStatus::ok) << message;

  const fs::path folder = plot::test::fresh_folder("report_pictures");
  ReportFacts facts;
  facts.paper = Paper::letter;
  facts.pictured = {true, false};  // superior has pictures, temporal not
  const std::vector<std::string> kinds = write_series_report(result, facts, plot::test::OutFile(folder / "report.pdf"));
  const std::vector<std::string> expected = {"summary",
                                             "pictures: all cases",
                                             "pictures: all cases",
                                             "pictures: all cases",
                                             "pictures: incision = superior",
                                             "pictures: incision = superior",
                                             "pictures: incision = superior",
                                             "rejected rows"};
  ASSERT_EQ(kinds, expected);

  // Page 2: the pre-op plot above, the SIA plot below.
  const std::string line = "pdftoppm -r 100 -png -singlefile -f 2 -l 2 '" + (folder / "report.pdf").string() + "' '" +
                           (folder / "page").string() + "'";
  ASSERT_EQ(std::system(line.c_str()), 0);
  const plot::test::PngProbe png(folder / "page.png");
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), 850);  // 8.5 in

  std::vector<plot::Point> cases;
  const plot::DoubleAngleFigures figures =
      series::double_angle_figures(result.all.sia, plot::Quantity::sia, "all cases", cases);
  const plot::PolarLayout layout = plot::double_angle_layout(figures);
  const Placement at = picture_placement(page_frame(Paper::letter), 1, layout.width, layout.height);
  auto on_page = [&](double x, double y) {  // picture pixels to page pixels
    return plot::Pixel{(at.x + x * at.scale) * dpi / 72, (at.y + y * at.scale) * dpi / 72};
  };
  const double page_per_picture = at.scale * dpi / 72;

  // Each ring is darkest at its radius along the empty lower right diagonal.
  for (int ring = 1; ring <= layout.scale.rings; ++ring) {
    const double radius = ring * layout.scale.step * layout.pixels_per_dioptre() * page_per_picture;
    const plot::Pixel centre = on_page(layout.centre_x, layout.centre_y);
    double darkest_at = 0;
    int darkest = std::numeric_limits<int>::max();
    // As far either side as the plot test looks in the picture itself.
    for (double d = radius - 6 * page_per_picture; d <= radius + 6 * page_per_picture; d += 0.25) {
      const int b = plot::test::brightness(png.at(centre.x + d / std::sqrt(2.0), centre.y + d / std::sqrt(2.0)));
      if (b < darkest) darkest = b, darkest_at = d;
    }
    EXPECT_LT(darkest, 3 * 240) << "ring " << ring << " not drawn";
    EXPECT_NEAR(darkest_at, radius, 1.5) << "ring " << ring;
  }

  // The first case, SIA 0.50 D @ 90°, is a blue dot left of the centre.
  const plot::Pixel picture_dot = plot::to_pixel(layout, {-0.5, 0});
  const plot::Pixel dot = on_page(picture_dot.x, picture_dot.y - 4);
  const plot::test::Rgb colour = png.at(dot.x, dot.y);
  EXPECT_GT(colour.b, colour.r + 40) << "no dot at the left";

  // The centroid marker: the box of its red pixels is centred on its place.
  const plot::Pixel picture_centroid = plot::to_pixel(layout, figures.centroid);
  const plot::Pixel centroid = on_page(picture_centroid.x, picture_centroid.y);
  int left = png.width(), right = -1, top = png.height(), bottom = -1;
  for (int y = static_cast<int>(centroid.y) - 12; y <= centroid.y + 12; ++y)
    for (int x = static_cast<int>(centroid.x) - 12; x <= centroid.x + 12; ++x)
      if (plot::test::same(png.at(x, y), plot::centroid_colour, 30))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(right, left) << "no centroid marker";
  EXPECT_NEAR((left + right + 1) / 2.0, centroid.x, 1.0);
  EXPECT_NEAR((top + bottom + 1) / 2.0, centroid.y, 1.0);
}

}  // namespace
}  // namespace voran::report

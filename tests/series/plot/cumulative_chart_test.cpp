#include "series/plot/cumulative_chart.h"

#include <gtest/gtest.h>

#include "picture_probe.h"
#include "series/plot/picture_file.h"
#include "series/plot/style.h"

namespace voran::plot {
namespace {

TEST(CumulativeChart, EachBarStandsAsHighAsItsPercent) {
  CumulativeFigures figures;
  figures.kind = CumulativeKind::astigmatism;
  figures.group = "temporal";
  figures.n = 40;
  figures.bars = {{"Pre-op", {0, 2.5, 10, 22.5, 40, 57.5, 75, 87.5}},
                  {"Post-op", {35, 60, 80, 92.5, 97.5, 100, 100, 100}}};
  const auto path = test::fresh_folder("cumulative") / "temporal-astigmatism-cumulative.png";
  write_cumulative(figures, Format::png, test::OutFile(path));
  const test::PngProbe png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_GE(png.width(), 1200);
  EXPECT_GE(png.height(), 1200);

  const BarLayout layout = cumulative_layout(figures);
  for (std::size_t s = 0; s < figures.bars.size(); ++s) {
    for (int limit = 0; limit < 8; ++limit) {
      const double percent = figures.bars[s].percent[limit];
      const Rect bar = bar_rect(layout, limit, static_cast<int>(s), percent);
      const double x = bar.x + bar.width / 2;
      EXPECT_NEAR(bar.y, layout.bottom - percent / 100 * (layout.bottom - layout.top), 1e-9);
      if (percent == 0) continue;
      EXPECT_TRUE(test::same(png.at(x, bar.y + 2), bar_colours[s]))
          << figures.bars[s].name << " bar " << limit << " lower than " << percent << " %";
      EXPECT_FALSE(test::same(png.at(x, bar.y - 2), bar_colours[s], 60))
          << figures.bars[s].name << " bar " << limit << " higher than " << percent << " %";
    }
  }
  // Side by side: the post-op bar right of the pre-op one, apart.
  const Rect pre = bar_rect(layout, 3, 0, 50), post = bar_rect(layout, 3, 1, 50);
  EXPECT_GT(post.x, pre.x + pre.width);
}

}  // namespace
}  // namespace voran::plot

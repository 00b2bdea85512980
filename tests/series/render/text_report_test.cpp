// The readable summary and the outcome section as a reader sees them: the
// figures rounded to their places, none shown as "-0.00", and none cut
// however large.
#include "series/render/text_report.h"

#include <gtest/gtest.h>

#include "series/render/outcome_text.h"

namespace voran::series {
namespace {

TEST(TextReport, FiguresThatRoundToZeroShowNoSign) {
  SeriesResult r;
  r.read = r.used = 3;
  r.all.n = 3;
  VectorSummary& sia = r.all.sia;
  sia.n = 3;
  sia.mean_absolute = 0.5;
  sia.sd_absolute = 0.25;
  sia.centroid_magnitude = 0.004;
  sia.centroid_meridian = 179.6;
  sia.sd_combined = 0.3;
  r.all.wtw = {3, -0.001, 0.0049};
  r.all.atw = {3, -0.0049, std::nullopt};
  const std::string text = text_report(r);
  EXPECT_NE(text.find("  Centroid SIA             0.00 D @   0\u00B0 \u00B1 0.30 D    mean absolute 0.50 \u00B1 0.25 D\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  WTW mean 0.00 D, SD 0.00 D    ATW mean 0.00 D, SD - D\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("-0.0"), std::string::npos) << text;
}

TEST(TextReport, IndexTextsRoundWithoutSignOfZeroAndKeepHugeFiguresWhole) {
  IndexSummary x;
  x.angle_of_error = {2, -0.04, 0.26};
  x.absolute_angle_of_error = {2, 0.04, -0.0};
  x.magnitude_error = {2, -0.004, std::nullopt};
  x.torque = {2, -0.006, 0.001};
  // A target a hair from the pre-op astigmatism: the ratios are huge, and
  // were cut to the first 31 digits.
  x.correction_index = {1, 1e100, std::nullopt};
  x.summated_ratio = 1e30;
  x.correction_geometric = 1e30;
  const IndexTexts t = index_texts(x);
  EXPECT_EQ(t.angle_of_error, "+0.0 \u00B1 0.3\u00B0");
  EXPECT_EQ(t.absolute_angle_of_error, "0.0 \u00B1 0.0\u00B0");
  EXPECT_EQ(t.magnitude_error, "0.00 \u00B1 - D");
  EXPECT_EQ(t.torque, "-0.01 \u00B1 0.00 D");
  EXPECT_EQ(t.summated_ratio, "1000000000000000019884624838656.00");
  EXPECT_EQ(t.correction_geometric, "1000000000000000019884624838656.00");
  EXPECT_EQ(t.correction_index.size(), 101 + 3 + std::string(" \u00B1 -").size());
  EXPECT_EQ(t.correction_index.substr(0, 20), "10000000000000000159");
  EXPECT_EQ(t.index_of_success, "-");
  EXPECT_EQ(percent_text(-0.04), "0.0 %");
}

}  // namespace
}  // namespace voran::series

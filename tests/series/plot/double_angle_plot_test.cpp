// Pixel probes and the SVG's elements of a double-angle plot of a small series.
#include "series/plot/double_angle_plot.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "picture_probe.h"
#include "series/plot/picture_file.h"

namespace voran::plot {
namespace {

using test::at_meridian;
using test::PngProbe;

// Nine cases clustered about the 90° meridian, one of them on it; the
// figures are those of a series (centroid the mean), the ellipses' axes and
// angle chosen to be told apart.
class SmallSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    cases_ = {at_meridian(0.95, 90),  at_meridian(0.8, 85),  at_meridian(0.3, 100),
              at_meridian(0.6, 95),  at_meridian(0.4, 80),  at_meridian(0.7, 92),
              at_meridian(0.25, 70), at_meridian(0.9, 88),  at_meridian(0.45, 105)};
    figures_.quantity = Quantity::sia;
    figures_.group = "all cases";
    figures_.n = cases_.size();
    figures_.cases = cases_;
    for (const Point& p : cases_) {
      figures_.centroid.x += p.x / cases_.size();
      figures_.centroid.y += p.y / cases_.size();
    }
    figures_.centroid_magnitude = std::hypot(figures_.centroid.x, figures_.centroid.y);
    figures_.centroid_meridian =
        std::atan2(figures_.centroid.y, figures_.centroid.x) * 90 / std::numbers::pi + 180;
    figures_.confidence = Ellipse{figures_.centroid, 0.16, 0.08, 30};
    figures_.prediction = Ellipse{figures_.centroid, 0.5, 0.22, 30};
    // Their convex hull, counter-clockwise from the lowest.
    figures_.polygon = {cases_[8], cases_[2], cases_[6], cases_[1], cases_[7], cases_[0]};
  }

  std::vector<Point> cases_;
  DoubleAngleFigures figures_;
};

TEST_F(SmallSeries, PngFiguresLieWhereTheLayoutPutsThem) {
  const auto path = test::fresh_folder("small_series") / "all-sia.png";
  write_double_angle(figures_, Format::png, test::OutFile(path));
  const PngProbe png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_GE(png.width(), 1200);
  EXPECT_GE(png.height(), 1200);
  const PolarLayout layout = double_angle_layout(figures_);
  ASSERT_EQ(layout.scale.step, 0.25);
  ASSERT_EQ(layout.scale.rings, 4);
  const double ppd = layout.pixels_per_dioptre();

  // The centroid marker: the box of its fully red pixels is centred on the
  // centroid's pixel.
  const Pixel centroid = to_pixel(layout, figures_.centroid);
  int left = png.width(), right = -1, top = png.height(), bottom = -1;
  for (int y = static_cast<int>(centroid.y) - 40; y <= centroid.y + 40; ++y) {
    for (int x = static_cast<int>(centroid.x) - 40; x <= centroid.x + 40; ++x) {
      if (!test::same(png.at(x, y), centroid_colour)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left) << "no centroid marker near its pixel";
  EXPECT_NEAR((left + right + 1) / 2.0, centroid.x, 1.0);
  EXPECT_NEAR((top + bottom + 1) / 2.0, centroid.y, 1.0);
  EXPECT_GT(right - left, 12);  // a marker, not a stray pixel

  // Each ring is darkest exactly at its radius along the empty lower right
  // diagonal.
  for (int ring = 1; ring <= layout.scale.rings; ++ring) {
    const double radius = ring * layout.scale.step * ppd;
    double darkest_at = 0;
    int darkest = std::numeric_limits<int>::max();
    for (double d = radius - 6; d <= radius + 6; d += 0.25) {
      const int b = test::brightness(
          png.at(layout.centre_x + d / std::sqrt(2.0), layout.centre_y + d / std::sqrt(2.0)));
      if (b < darkest) darkest = b, darkest_at = d;
    }
    EXPECT_LT(darkest, 3 * 235) << "ring " << ring << " not drawn";
    EXPECT_NEAR(darkest_at, radius, 1.0) << "ring " << ring;
  }
  EXPECT_NEAR(layout.scale.outer() * ppd, layout.radius, 1e-9);

  // The confidence ellipse passes through the ends of both its axes.
  const Ellipse& e = *figures_.confidence;
  const double a = e.angle * std::numbers::pi / 180;
  const Point ends[] = {
      {e.centre.x + e.semi_major * std::cos(a), e.centre.y + e.semi_major * std::sin(a)},
      {e.centre.x - e.semi_major * std::cos(a), e.centre.y - e.semi_major * std::sin(a)},
      {e.centre.x - e.semi_minor * std::sin(a), e.centre.y + e.semi_minor * std::cos(a)},
      {e.centre.x + e.semi_minor * std::sin(a), e.centre.y - e.semi_minor * std::cos(a)}};
  for (const Point& end : ends) {
    const Pixel p = to_pixel(layout, end);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) found = found || test::same(png.at(p.x + dx, p.y + dy), confidence_colour, 12);
    EXPECT_TRUE(found) << "ellipse misses (" << p.x << ", " << p.y << ")";
  }

  // The case on the 90° meridian is a dot left of the centre, on the
  // horizontal spoke.
  const Pixel ninety = to_pixel(layout, cases_[0]);
  EXPECT_NEAR(ninety.x, layout.centre_x - 0.95 * ppd, 1e-6);
  EXPECT_NEAR(ninety.y, layout.centre_y, 1e-6);
  const test::Rgb dot = png.at(ninety.x, ninety.y - 3);
  EXPECT_GT(dot.b, dot.r + 40) << "no dot at the left";
  const test::Rgb mirror = png.at(layout.centre_x + 0.95 * ppd, layout.centre_y - 3);
  EXPECT_LT(mirror.b, mirror.r + 10) << "a dot at the right";
}

// Path elements of the SVG, with the fill and stroke colours cairo writes as
// percentages, and the centre of each path's box.
struct SvgPath {
  std::string style;
  double centre_x = 0, centre_y = 0;
};

std::vector<SvgPath> svg_paths(const std::string& file) {
  std::vector<SvgPath> paths;
  xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
  if (doc == nullptr) return paths;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathRegisterNs(context, BAD_CAST "svg", BAD_CAST "http://www.w3.org/2000/svg");
  // Glyph outlines live in <defs>; the drawing is outside it.
  xmlXPathObjectPtr found =
      xmlXPathEvalExpression(BAD_CAST "//svg:path[not(ancestor::svg:defs)]", context);
  for (int i = 0; found->nodesetval != nullptr && i < found->nodesetval->nodeNr; ++i) {
    xmlNodePtr node = found->nodesetval->nodeTab[i];
    xmlChar* style = xmlGetProp(node, BAD_CAST "style");
    xmlChar* d = xmlGetProp(node, BAD_CAST "d");
    SvgPath path;
    if (style != nullptr) path.style = reinterpret_cast<const char*>(style);
    // Every number pair of the path data is a point; the box of the points.
    std::string data = d != nullptr ? reinterpret_cast<const char*>(d) : "";
    for (char& c : data)
      if (std::isalpha(static_cast<unsigned char>(c)) || c == ',') c = ' ';
    std::istringstream numbers(data);
    double x, y, x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    while (numbers >> x >> y) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    path.centre_x = (x0 + x1) / 2;
    path.centre_y = (y0 + y1) / 2;
    paths.push_back(path);
    xmlFree(style);
    xmlFree(d);
  }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return paths;
}

// True when the style paints `property` (fill or stroke) in the colour;
// cairo writes colours as percentages of full intensity.
bool paints(const SvgPath& path, const std::string& property, Colour c) {
  const std::string key = property + ":rgb(";
  const std::size_t at = path.style.find(key);
  if (at == std::string::npos) return false;
  double r = 0, g = 0, b = 0;
  if (std::sscanf(path.style.c_str() + at + key.size(), "%lf%%,%lf%%,%lf%%", &r, &g, &b) != 3) return false;
  auto byte = [](double percent) { return static_cast<int>(std::lround(percent * 255 / 100)); };
  return byte(r) == c.r && byte(g) == c.g && byte(b) == c.b;
}

TEST_F(SmallSeries, SvgHoldsOneCirclePerCaseOnePolygonAndTwoEllipses) {
  const auto path = test::fresh_folder("small_series_svg") / "all-sia.svg";
  write_double_angle(figures_, Format::svg, test::OutFile(path));
  const std::vector<SvgPath> paths = svg_paths(path.string());
  ASSERT_FALSE(paths.empty()) << "the SVG does not parse";
  const PolarLayout layout = double_angle_layout(figures_);

  // The legend shows one of each kind too; count what is in the plot.
  auto in_plot = [&](const SvgPath& p) { return p.centre_y < layout.legend_top; };
  auto dashed = [](const SvgPath& p) { return p.style.find("stroke-dasharray") != std::string::npos; };
  std::vector<Pixel> dots;
  int polygons = 0, solid_ellipses = 0, dashed_ellipses = 0;
  for (const SvgPath& p : paths) {
    if (!in_plot(p)) continue;
    if (paints(p, "fill", dot_colour)) dots.push_back({p.centre_x, p.centre_y});
    if (paints(p, "stroke", polygon_colour) && dashed(p)) ++polygons;
    if (paints(p, "stroke", confidence_colour) && !dashed(p)) ++solid_ellipses;
    if (paints(p, "stroke", prediction_colour) && dashed(p)) ++dashed_ellipses;
  }
  EXPECT_EQ(polygons, 1);
  EXPECT_EQ(solid_ellipses, 1);
  EXPECT_EQ(dashed_ellipses, 1);
  ASSERT_EQ(dots.size(), cases_.size());
  for (std::size_t i = 0; i < cases_.size(); ++i) {
    const Pixel expected = to_pixel(layout, cases_[i]);
    EXPECT_NEAR(dots[i].x, expected.x, 0.5) << "case " << i;
    EXPECT_NEAR(dots[i].y, expected.y, 0.5) << "case " << i;
  }
}

TEST(DoubleAnglePlot, AboveTwoHundredThousandCasesShadesCellsByCount) {
  std::vector<Point> cases(250000, at_meridian(0.6, 10));
  cases.back() = at_meridian(1.2, 120);
  DoubleAngleFigures figures;
  figures.group = "all cases";
  figures.n = cases.size();
  figures.cases = cases;
  // The centroid marker is drawn away from the cells the test looks at.
  figures.centroid = at_meridian(0.3, 100);
  figures.centroid_magnitude = 0.3;
  figures.centroid_meridian = 100;
  const auto path = test::fresh_folder("density") / "all-sia.png";
  write_double_angle(figures, Format::png, test::OutFile(path));
  const PngProbe png(path);
  ASSERT_TRUE(png.ok());
  const PolarLayout layout = double_angle_layout(figures);
  // The lone case's cell is the lightest shade, no dot drawn over it.
  const Pixel lone = to_pixel(layout, cases.back());
  EXPECT_TRUE(test::same(png.at(lone.x, lone.y), density_light, 1));
  // The full cell is the darkest shade.
  const Pixel full = to_pixel(layout, cases.front());
  const double cell = 2 * layout.radius / density_cells(layout.scale);
  bool darkest = false;
  for (double dx = -cell; dx <= cell; dx += 1)
    for (double dy = -cell; dy <= cell; dy += 1)
      darkest = darkest || test::same(png.at(full.x + dx, full.y + dy), density_dark, 1);
  EXPECT_TRUE(darkest);
}

}  // namespace
}  // namespace voran::plot

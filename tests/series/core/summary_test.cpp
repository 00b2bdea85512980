// The statistics of a series: a hand-worked series of four cases checked
// figure by figure against tests/series/hand_worked.py (an independent
// plain-Python working), the polygon's dropping rule, the ellipses' limits,
// and sums that keep their digits where a naive sum loses them.
#include "series/core/summary.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "series/core/series_case.h"

namespace voran::series {
namespace {

constexpr double tolerance = 1e-9;

// The readings of hand_worked.py's CASES, as cell texts.
const std::array<std::array<std::string_view, 7>, 4> hand_worked_rows{{
    {"42.5", "10", "43.5", "43.0", "15", "43.25", "120"},
    {"44.0", "90", "43.0", "43.5", "90", "43.0", "180"},
    {"42.0", "180", "42.75", "42.25", "0", "42.25", "90"},
    {"45.0", "45", "44.5", "45.25", "30", "44.5", "300"},
}};

struct Expected {
  const char* name;
  VectorSummary Summary::*member;
  double mean_absolute, sd_absolute;
  Vec2 centroid;
  double magnitude, meridian;
  double sd_x, sd_y, covariance;
  Ellipse confidence, prediction;
  std::vector<Vec2> polygon;
  std::array<double, 8> cumulative;
};

// Printed by hand_worked.py.
const Expected expected[] = {
    {"pre", &Summary::pre, 0.8125, 0.23935677693908453, {-0.6724231551964771, 0.03949496416858289},
     0.6735820305197157, 88.31928904356059, 0.4607640838802243, 0.34676522781357433, 0.14254103950857022,
     {2.1222399149864652, 0.48469625364349633, 36.05196419651515},
     {4.745472714473111, 1.0838137715863378, 36.05196419651515},
     {{-0.9396926207859084, -0.34202014332566866}, {0, 0.5}, {-1.0, 0}},
     {0, 25, 50, 100, 100, 100, 100, 100}},
    {"sia", &Summary::sia, 0.6021890220981474, 0.17799868661825832, {0.5870465674599498, 0.09163479904099937},
     0.5941553742597921, 4.43598368426073, 0.18039649979860584, 0.1093403618517691, -0.0007199814004805998,
     {0.6812449237897746, 0.4123164718399313, 177.99953085351143},
     {1.5233099589205998, 0.9219676592769641, 177.99953085351143},
     {{0.75, 0}, {0.7231862698397988, 0.21702014332566863}, {0.37500000000000006, 0.149519052838329}, {0.5, 0}},
     {0, 50, 75, 100, 100, 100, 100, 100}},
    {"wound_sia", &Summary::wound_sia, 0.6021890220981474, 0.17799868661825832,
     {-0.27913134757016234, 0.1919469024216348}, 0.33875938739110295, 72.74266525029375, 0.5487306033399049,
     0.24713663922875914, -0.0498257498551195, {2.1052982927491617, 0.8537034940745508, 168.72674676908898},
     {4.707590095501378, 1.9089390453797845, 168.72674676908898},
     {{0.5, 0}, {-0.5495380921728685, 0.5177876096865393}, {-0.75, 0}},
     {0, 50, 75, 100, 100, 100, 100, 100}},
    {"post", &Summary::post, 0.375, 0.32274861218395146, {-0.08537658773652737, 0.13112976320958225},
     0.15647420404953036, 61.533768645987514, 0.3689369201123087, 0.3505804428859828, 0.10513819520558965,
     {1.829398031806884, 0.5868163998179937, 43.202940010558684},
     {4.090658357024515, 1.312161360304729, 43.202940010558684},
     {{-0.21650635094610965, -0.125}, {0, 0}, {0.3750000000000001, 0.649519052838329}, {-0.5, 0}},
     // The fourth case's 0.75 D comes out a hair above 0.75 from its vector.
     {50, 75, 100, 100, 100, 100, 100, 100}},
};

void expect_ellipse(const std::optional<Ellipse>& got, const Ellipse& want) {
  ASSERT_TRUE(got.has_value());
  EXPECT_NEAR(got->semi_major, want.semi_major, tolerance);
  EXPECT_NEAR(got->semi_minor, want.semi_minor, tolerance);
  EXPECT_NEAR(got->angle, want.angle, 1e-7);
}

// The same cycle of vertices; the start may differ where two vertices are
// equally low but for rounding in the 17th digit.
void expect_same_polygon(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  ASSERT_EQ(got.size(), want.size());
  std::size_t shift = 0;
  while (shift < got.size() && std::hypot(got[shift].x - want[0].x, got[shift].y - want[0].y) > tolerance) ++shift;
  ASSERT_LT(shift, got.size()) << "first expected vertex missing";
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Vec2 g = got[(i + shift) % got.size()];
    EXPECT_NEAR(g.x, want[i].x, tolerance) << "vertex " << i;
    EXPECT_NEAR(g.y, want[i].y, tolerance) << "vertex " << i;
  }
}

TEST(Summary, HandWorkedSeriesFigureByFigure) {
  SummaryBuilder builder({.keep_points = true, .polygon = true});
  ReadingCache cache;
  std::vector<double> wtws;
  for (const auto& row : hand_worked_rows) {
    SeriesCase c;
    RowProblem problem;
    ASSERT_TRUE(take_case(row, cache, c, problem)) << problem.reason;
    builder.add(c.vectors);
    wtws.push_back(c.result.wtw);
  }
  const Summary s = builder.finish();
  EXPECT_EQ(s.n, 4u);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const VectorSummary& v = s.*e.member;
    EXPECT_EQ(v.n, 4u);
    EXPECT_NEAR(v.mean_absolute, e.mean_absolute, tolerance);
    EXPECT_NEAR(v.sd_absolute.value(), e.sd_absolute, tolerance);
    EXPECT_NEAR(v.centroid.x, e.centroid.x, tolerance);
    EXPECT_NEAR(v.centroid.y, e.centroid.y, tolerance);
    EXPECT_NEAR(v.centroid_magnitude, e.magnitude, tolerance);
    EXPECT_NEAR(v.centroid_meridian, e.meridian, 1e-7);
    EXPECT_NEAR(v.sd_x.value(), e.sd_x, tolerance);
    EXPECT_NEAR(v.sd_y.value(), e.sd_y, tolerance);
    EXPECT_NEAR(v.covariance.value(), e.covariance, tolerance);
    expect_ellipse(v.confidence, e.confidence);
    expect_ellipse(v.prediction, e.prediction);
    ASSERT_TRUE(v.polygon.has_value());
    expect_same_polygon(*v.polygon, e.polygon);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(v.cumulative_percent[i], e.cumulative[i]) << i;
    EXPECT_EQ(v.points.size(), 4u);
  }
  // WTW: the mean and SD of the report's own values.
  const double mean = (wtws[0] + wtws[1] + wtws[2] + wtws[3]) / 4;
  double squares = 0;
  for (double w : wtws) squares += (w - mean) * (w - mean);
  EXPECT_NEAR(s.wtw.mean, mean, 1e-12);
  EXPECT_NEAR(s.wtw.sd.value(), std::sqrt(squares / 3), 1e-12);
}

TEST(Summary, TooFewCasesLeaveTheUndefinedFiguresEmpty) {
  SummaryBuilder builder;
  builder.add({{0.5, 0}, {0.25, 0.25}, {0, 0.5}, {1, 1}, 0.1, 0.2});
  Summary one = builder.finish();
  EXPECT_FALSE(one.sia.sd_x.has_value());
  EXPECT_FALSE(one.sia.sd_absolute.has_value());
  EXPECT_FALSE(one.sia.confidence.has_value());
  EXPECT_FALSE(one.wtw.sd.has_value());
  EXPECT_FALSE(one.sia.polygon.has_value());  // not asked for
  EXPECT_TRUE(one.sia.points.empty());        // not kept
  builder.add({{0.5, 0}, {0.75, 0.25}, {0, 0.5}, {1, 1}, 0.1, 0.2});
  Summary two = builder.finish();
  EXPECT_NEAR(two.sia.sd_x.value(), std::sqrt(0.125), 1e-15);
  EXPECT_FALSE(two.sia.confidence.has_value());  // F needs n > 2
}

TEST(Summary, EllipseOfADiagonalCovarianceLiesAlongTheWiderAxis) {
  const Ellipse along_y = covariance_ellipse(1, 4, 0, 1);
  EXPECT_DOUBLE_EQ(along_y.semi_major, 2);
  EXPECT_DOUBLE_EQ(along_y.semi_minor, 1);
  EXPECT_DOUBLE_EQ(along_y.angle, 90);
  const Ellipse diagonal = covariance_ellipse(1, 1, 0.5, 2);
  EXPECT_NEAR(diagonal.semi_major, std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(diagonal.semi_minor, 1, 1e-15);
  EXPECT_NEAR(diagonal.angle, 45, 1e-12);
}

// Twenty points: a square ring of sixteen, three inside, one far outlier.
// round(0.05 * 20) = 1 point goes: the outlier, so the square is the hull.
TEST(Summary, PolygonDropsTheFarthestInMahalanobisDistance) {
  std::vector<Vec2> points;
  for (int i = -2; i <= 2; ++i) {
    points.push_back({double(i), -2});
    points.push_back({double(i), 2});
  }
  for (int i = -1; i <= 1; ++i) {
    points.push_back({-2, double(i)});
    points.push_back({2, double(i)});
  }
  points.push_back({0, 0});
  points.push_back({0.5, 0.5});
  points.push_back({-0.5, 0.5});
  points.push_back({9, 1});
  ASSERT_EQ(points.size(), 20u);
  VectorMoments m;
  for (Vec2 p : points) m.add(p);
  const VectorSummary s = summarise(m, points, true);
  ASSERT_TRUE(s.polygon.has_value());
  const std::vector<Vec2> square{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  ASSERT_EQ(s.polygon->size(), square.size());
  for (std::size_t i = 0; i < square.size(); ++i) {
    EXPECT_DOUBLE_EQ((*s.polygon)[i].x, square[i].x) << i;
    EXPECT_DOUBLE_EQ((*s.polygon)[i].y, square[i].y) << i;
  }
}

// Ten points on a circle about the centroid are all equally far: the one
// dropped (round(0.5) = 1) is the earliest row.
TEST(Summary, PolygonBreaksEqualDistancesByRowOrder) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const double a = i * 2 * std::acos(-1.0) / 10;
    points.push_back({std::cos(a), std::sin(a)});
  }
  // The circle's distances agree only to rounding; make them exactly equal
  // through a covariance of zero spread, where every distance is 0.
  const std::vector<Vec2> hull = convex_polygon_95(points, {0, 0}, 0, 0, 0);
  EXPECT_EQ(hull.size(), 9u);
  for (Vec2 v : hull) EXPECT_FALSE(v.x == points[0].x && v.y == points[0].y);
}

// A long series whose naive running sum loses digits: 0.1 ten million times
// sums to 999999.9998389754, a mean off in the 11th digit; and values near
// 1e9 whose naive sum of squares cancels to nothing.
TEST(Summary, LongSeriesKeepTheirDigits) {
  RunningMoments tenths;
  double naive = 0;
  for (int i = 0; i < 10'000'000; ++i) {
    tenths.add(0.1);
    naive += 0.1;
  }
  EXPECT_GT(std::abs(naive / 1e7 - 0.1), 1e-12);  // the fault this guards against
  EXPECT_NEAR(tenths.mean, 0.1, 1e-16);
  EXPECT_NEAR(tenths.sd().value(), 0, 1e-15);

  RunningMoments offset;
  double sum = 0, sum_squares = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const double v = 1e9 + (i % 2 == 0 ? 1 : -1);
    offset.add(v);
    sum += v;
    sum_squares += v * v;
  }
  const double n = 1e6;
  const double naive_variance = (sum_squares - sum * sum / n) / (n - 1);
  EXPECT_GT(std::abs(naive_variance - 1), 0.5);
  EXPECT_NEAR(offset.sd().value(), std::sqrt(n / (n - 1)), 1e-9);
}

// Builders over parts of a series, merged in order, give the same figures
// and points as one builder over the whole.
TEST(Summary, MergedPartsEqualTheWhole) {
  SummaryBuilder whole({.keep_points = true}), first({.keep_points = true}), second({.keep_points = true});
  for (int i = 0; i < 1000; ++i) {
    const double t = i * 0.37;
    CaseVectors c{{std::cos(t), std::sin(t)}, {0.3 * std::sin(3 * t), 0.2 * std::cos(t)}, {t / 1000, 0.1},
                  {std::cos(2 * t), 0.5}, std::sin(t), std::cos(t)};
    whole.add(c);
    (i < 400 ? first : second).add(c);
  }
  first.merge(second);
  const Summary a = whole.finish(), b = first.finish();
  EXPECT_NEAR(a.sia.centroid.x, b.sia.centroid.x, 1e-14);
  EXPECT_NEAR(a.sia.sd_y.value(), b.sia.sd_y.value(), 1e-14);
  EXPECT_NEAR(a.pre.covariance.value(), b.pre.covariance.value(), 1e-14);
  EXPECT_NEAR(a.wtw.sd.value(), b.wtw.sd.value(), 1e-14);
  EXPECT_EQ(a.post.cumulative_percent, b.post.cumulative_percent);
  ASSERT_EQ(b.sia.points.size(), 1000u);
  EXPECT_EQ(b.sia.points[999].x, a.sia.points[999].x);
}

}  // namespace
}  // namespace voran::series

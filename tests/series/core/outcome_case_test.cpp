// One case's outcome: a refraction carried to the corneal plane, the vector
// analysis of worked cases, and the outcome cells of a row as they are read
// (minus-cylinder notation, a left eye mirrored, every reason a cell is
// turned away). The expected figures come from
// tests/series/render/hand_worked_outcomes.py, not from the code under test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "series/core/outcome_case.h"
#include "series/core/outcome_row.h"
#include "series/core/refraction.h"
#include "series/core/vector_analysis.h"

namespace voran::series {
namespace {

TEST(Refraction, ComesToTheCornealPlaneMeridianByMeridian) {
  // -2.00 -1.50 x 180 at 12 mm: -3.50 along 90 becomes -3.359, -2.00 along
  // 180 becomes -1.953; written in minus form -1.953 -1.406 x 180.
  const Refraction cp = at_corneal_plane({-2.0, -1.5, 180}, 12);
  EXPECT_NEAR(cp.sphere, -3.3589251439539347, 1e-12);
  EXPECT_NEAR(cp.cylinder, 1.4058001439539347, 1e-12);
  EXPECT_DOUBLE_EQ(cp.axis, 90);
  EXPECT_NEAR(cp.sphere + cp.cylinder, -1.953125, 1e-12);
  EXPECT_NEAR(spherical_equivalent(cp), -3.3589251439539347 + 1.4058001439539347 / 2, 1e-12);

  // The same refraction written in plus form is the same refraction; no
  // vertex distance leaves it as it is.
  const Refraction plus = at_corneal_plane({-3.5, 1.5, 90}, 12);
  EXPECT_NEAR(plus.sphere, cp.sphere, 1e-12);
  EXPECT_NEAR(plus.cylinder, cp.cylinder, 1e-12);
  const Refraction same = at_corneal_plane({1.25, -0.75, 30}, 0);
  EXPECT_DOUBLE_EQ(same.sphere, 0.5);
  EXPECT_DOUBLE_EQ(same.cylinder, 0.75);
  EXPECT_DOUBLE_EQ(same.axis, 120);
}

struct Astig {
  double magnitude, meridian;
};

struct Worked {
  const char* name;
  Astig pre, achieved, target;
  double tia, tia_meridian, sia, dv, me;
  // NAN: undefined (|TIA| = 0).
  double ci, ae, fe, fi, torque, ios;
};

Vec2 vector_of(Astig a) {
  const double r = 2 * a.meridian * M_PI / 180;
  return {a.magnitude * std::cos(r), a.magnitude * std::sin(r)};
}

void expect_figure(const std::optional<double>& actual, double expected, const char* what) {
  if (std::isnan(expected)) {
    EXPECT_FALSE(actual.has_value()) << what;
  } else {
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(*actual, expected, 1e-9) << what;
  }
}

TEST(VectorAnalysis, WorkedCases) {
  const Worked cases[] = {
      // Pre-op 2.00 @ 90, zero target, post-op 0.50 @ 80.
      {"worked", {2, 90}, {0.5, 80}, {0, 0}, 2, 0, 1.5396800831433077, 0.5, -0.46031991685669227,
       0.7698400415716539, 3.1884589238097707, 1.5301536896070456, 0.7650768448035228, 0.17101007166283438, 0.25},
      // The same miss the other way round: AE and torque change sign.
      {"clockwise miss", {2, 90}, {0.5, 100}, {0, 0}, 2, 0, 1.5396800831433077, 0.5, -0.46031991685669227,
       0.7698400415716539, -3.1884589238097707, 1.5301536896070456, 0.7650768448035228, -0.17101007166283438, 0.25},
      {"perfect correction", {1.5, 30}, {0.25, 120}, {0.25, 120}, 1.75, 120, 1.75, 0, 0, 1, 0, 1.75, 1, 0, 0},
      // The induced change at right angles to the intended one.
      {"90 degree miss", {1, 90}, {1.5, 90}, {0, 0}, 1, 0, 0.5, 1.5, -0.5, 0.5, 90, -0.5, -0.5, 0, 1.5},
      {"zero TIA", {1, 45}, {0.5, 100}, {1, 45}, 0, 0, 1.261752805951177, 1.261752805951177, 1.261752805951177,
       NAN, NAN, NAN, NAN, NAN, NAN},
  };
  for (const Worked& c : cases) {
    SCOPED_TRACE(c.name);
    const VectorOutcome o = analyse_vectors(vector_of(c.pre), vector_of(c.achieved), vector_of(c.target));
    EXPECT_NEAR(o.tia_magnitude, c.tia, 1e-9);
    if (c.tia > 0) EXPECT_NEAR(meridian_of(o.tia), c.tia_meridian, 1e-9);
    EXPECT_NEAR(o.sia_magnitude, c.sia, 1e-9);
    EXPECT_NEAR(o.dv_magnitude, c.dv, 1e-9);
    EXPECT_NEAR(o.magnitude_error, c.me, 1e-9);
    // TIA = SIA + DV, whatever the case.
    EXPECT_NEAR(o.tia.x, o.sia.x + o.dv.x, 1e-12);
    EXPECT_NEAR(o.tia.y, o.sia.y + o.dv.y, 1e-12);
    expect_figure(o.correction_index, c.ci, "CI");
    expect_figure(o.angle_of_error, c.ae, "AE");
    expect_figure(o.flattening_effect, c.fe, "FE");
    expect_figure(o.flattening_index, c.fi, "FI");
    expect_figure(o.torque, c.torque, "torque");
    expect_figure(o.index_of_success, c.ios, "IOS");
  }
}

// The outcome cells in outcome_columns order, from a few named cells.
OutcomeTexts texts(std::initializer_list<std::pair<OutcomeColumn, const char*>> cells) {
  OutcomeTexts t{};
  for (const auto& [column, text] : cells) t[column] = text;
  return t;
}

TEST(OutcomeRow, MinusCylinderTargetsAndRefractionsComeInPlusForm) {
  ReadingCache cache;
  OutcomeRow row;
  std::size_t column = 0;
  std::string reason;
  const OutcomeTexts cells = texts({{target_cyl_column, "-0.5"},
                                    {target_axis_column, "0"},
                                    {pre_mr_sphere_column, "+0.50"},
                                    {pre_mr_cylinder_column, "-1.25"},
                                    {pre_mr_axis_column, "85"},
                                    {post_mr_sphere_column, "-3"},
                                    {vertex_column, "14"}});
  ASSERT_TRUE(take_outcome_row(cells, cache, {}, false, row, column, reason)) << reason;
  ASSERT_TRUE(row.target.has_value());
  EXPECT_NEAR(magnitude_of(*row.target), 0.5, 1e-12);
  EXPECT_NEAR(meridian_of(*row.target), 90, 1e-9);
  ASSERT_TRUE(row.pre_refraction.has_value());
  EXPECT_DOUBLE_EQ(row.pre_refraction->sphere, 0.5);
  EXPECT_DOUBLE_EQ(row.pre_refraction->cylinder, -1.25);
  // A sphere alone is a refraction without cylinder.
  ASSERT_TRUE(row.post_refraction.has_value());
  EXPECT_DOUBLE_EQ(row.post_refraction->cylinder, 0);
  EXPECT_DOUBLE_EQ(row.vertex_mm, 14);

  // Without target cells the command line's target holds, and the default
  // vertex distance.
  OutcomeSettings settings;
  settings.target = parse_astigmatism("-0.25@10");
  settings.vertex_mm = 13;
  ASSERT_TRUE(take_outcome_row(OutcomeTexts{}, cache, settings, false, row, column, reason));
  ASSERT_TRUE(row.target.has_value());
  EXPECT_NEAR(meridian_of(*row.target), 100, 1e-9);
  EXPECT_FALSE(row.pre_refraction.has_value());
  EXPECT_DOUBLE_EQ(row.vertex_mm, 13);
  ASSERT_TRUE(take_outcome_row(OutcomeTexts{}, cache, {}, false, row, column, reason));
  EXPECT_FALSE(row.target.has_value());
}

TEST(OutcomeRow, AMirroredRowReflectsEveryMeridian) {
  ReadingCache cache;
  OutcomeSettings settings;
  settings.target = parse_astigmatism("0.5@30");
  const OutcomeTexts cells = texts({{post_mr_sphere_column, "0"},
                                    {post_mr_cylinder_column, "-0.75"},
                                    {post_mr_axis_column, "20"}});
  OutcomeRow plain, mirrored;
  std::size_t column = 0;
  std::string reason;
  ASSERT_TRUE(take_outcome_row(cells, cache, settings, false, plain, column, reason));
  ASSERT_TRUE(take_outcome_row(cells, cache, settings, true, mirrored, column, reason));
  EXPECT_NEAR(meridian_of(*plain.target), 30, 1e-9);
  EXPECT_NEAR(meridian_of(*mirrored.target), 150, 1e-9);
  EXPECT_DOUBLE_EQ(plain.post_refraction->axis, 20);
  EXPECT_DOUBLE_EQ(mirrored.post_refraction->axis, 160);
  // Reflection turns the double-angle vector's y about: the prediction
  // errors of the two are mirror images.
  const OutcomeCase a = outcome_case(plain, {});
  const OutcomeCase b = outcome_case(mirrored, {});
  ASSERT_TRUE(a.prediction_error && b.prediction_error);
  EXPECT_NEAR(a.prediction_error->x, b.prediction_error->x, 1e-12);
  EXPECT_NEAR(a.prediction_error->y, -b.prediction_error->y, 1e-12);
}

TEST(OutcomeRow, EachCellThatCannotBeTakenIsNamedWithItsReason) {
  struct Bad {
    OutcomeTexts cells;
    OutcomeColumn column;
    std::string reason;
  };
  const Bad rows[] = {
      {texts({{pre_mr_sphere_column, "45"}}), pre_mr_sphere_column, "sphere out of range [-30, 30]: 45"},
      {texts({{post_mr_sphere_column, "-1"}, {post_mr_cylinder_column, "-16"}, {post_mr_axis_column, "90"}}),
       post_mr_cylinder_column, "cylinder out of range [-15, 15]: -16"},
      {texts({{vertex_column, "25"}}), vertex_column, "vertex out of range [0, 20] mm: 25"},
      {texts({{target_cyl_column, "0.5"}, {target_axis_column, "9o"}}), target_axis_column, "not a number: \"9o\""},
      {texts({{target_axis_column, "90"}}), target_cyl_column, "missing value"},
      {texts({{target_cyl_column, "0.5"}}), target_axis_column, "missing value"},
      {texts({{pre_mr_cylinder_column, "-1"}, {pre_mr_axis_column, "90"}}), pre_mr_sphere_column, "missing value"},
      {texts({{pre_mr_sphere_column, "+-1"}}), pre_mr_sphere_column, "not a number: \"+-1\""},
  };
  ReadingCache cache;
  for (const Bad& bad : rows) {
    SCOPED_TRACE(bad.reason);
    OutcomeRow row;
    std::size_t column = 99;
    std::string reason;
    EXPECT_FALSE(take_outcome_row(bad.cells, cache, {}, false, row, column, reason));
    EXPECT_EQ(column, static_cast<std::size_t>(bad.column));
    EXPECT_EQ(reason, bad.reason);
  }
}

TEST(OutcomeRow, EyesAndCommandLineAstigmatisms) {
  for (const char* right : {"OD", "od", "R", "right", "Right"}) EXPECT_EQ(eye_of(right), Eye::right) << right;
  for (const char* left : {"OS", "l", "LEFT"}) EXPECT_EQ(eye_of(left), Eye::left) << left;
  for (const char* unknown : {"X", "", "OU", " OD"}) EXPECT_EQ(eye_of(unknown), Eye::unknown) << unknown;

  const auto zero = parse_astigmatism("0@0");
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->magnitude, 0);
  const auto minus = parse_astigmatism("-0.75@180");
  ASSERT_TRUE(minus.has_value());
  EXPECT_EQ(minus->magnitude, 0.75);
  EXPECT_EQ(minus->meridian, 90);
  for (const char* bad : {"", "0.5", "0.5@", "@90", "a@90", "0.5@90x", "nan@0"})
    EXPECT_FALSE(parse_astigmatism(bad).has_value()) << bad;
}

}  // namespace
}  // namespace voran::series

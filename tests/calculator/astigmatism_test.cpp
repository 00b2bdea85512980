#include "calculator/astigmatism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "console/runtime/errors.h"
#include "console/screen/picture_format.h"

namespace voran {
namespace {

// One expected quantity: exact when tolerance is 0, otherwise to the digits
// that the clinical cases were worked out to.
struct Expected {
  float CaseResult::*field;
  const char* name;
  double value;  // decimal as written, not rounded to single first
  double tolerance;
};
#define Q(field) &CaseResult::field, #field

struct CaseRow {
  const char* name;
  CaseReadings readings;
  std::vector<Expected> expected;
  std::function<void(const CaseResult&)> extra;  // relations no single value shows
};

// A tiny cylinder from K values one unit in the last place apart.
const float k_just_above_44 = std::nextafter(44.0f, 100.0f);
const float k_just_below_44 = std::nextafter(44.0f, 0.0f);

const std::vector<CaseRow>& case_rows() {
  static const std::vector<CaseRow> rows = {
      {"worked example",
       {42.5f, 10, 43.5f, 43.0f, 15, 43.25f, 120},
       {{Q(wound_axis), 120, 0},     {Q(pre_k1), 42.5, 0},        {Q(pre_axis1), 10, 0},
        {Q(pre_k2), 43.5, 0},       {Q(pre_axis2), 100, 0},       {Q(pre_cyl), 1, 0},
        {Q(pre_axis), 100, 0},       {Q(pre_sph), 42.5, 0},       {Q(pre_se), 43, 0},
        {Q(post_axis2), 105, 0},     {Q(post_cyl), 0.25, 0},      {Q(post_axis), 105, 0},
        {Q(post_sph), 43, 0},        {Q(post_se), 43.125, 0},     {Q(neg_pre_cyl), 1, 0},
        {Q(neg_pre_axis), 10, 0},    {Q(neg_pre_sph), -43.5, 0},  {Q(c1), 1, 0},
        {Q(a1), 10, 0},              {Q(c2), 0.25, 0},            {Q(a2), 105, 0},
        {Q(axis_gap), 95, 0},        {Q(theta), -0.0287638, 5e-8},
        {Q(sphere_shift), 0.2474764, 5e-8},                      {Q(induced_cyl), 0.7550471, 5e-8},
        {Q(induced_axis), 8, 0},     {Q(shown_axis), 98, 0},       {Q(induced_sph), -0.2525235, 5e-8},
        {Q(wtw), -0.1465676, 5e-8}, {Q(atw), 0.3965676, 5e-8}},
       nullptr},
      {"opposite meridians give a negative cylinder",
       {43.0f, 90, 44.0f, 43.75f, 90, 44.25f, 90},
       // theta is not 0 because pi_value is not pi.
       {{Q(c1), 0.5, 0},            {Q(a1), 0, 0},                {Q(c2), 1, 0},
        {Q(a2), 90, 0},              {Q(theta), 3.26e-7, 5e-10}, {Q(sphere_shift), 1, 0},
        {Q(induced_cyl), -0.5, 0},  {Q(induced_axis), 0, 0},      {Q(shown_axis), 90, 0},
        {Q(induced_sph), 0.75, 0},  {Q(wtw), 0.75, 0},           {Q(atw), 0.25, 0}},
       nullptr},
      {"positive change on the same meridians",
       {43.0f, 0, 44.0f, 43.5f, 0, 44.0f, 90},
       // cos(pi_value / 2) is about -1.6e-7, so wtw is 1.3e-14, not 0: it
       // prints as zero.
       {{Q(induced_sph), 0, 0},      {Q(induced_cyl), 0.5, 0},    {Q(shown_axis), 90, 0},
        {Q(wtw), 0, 5e-6},          {Q(atw), 0.5, 0}},
       nullptr},
      {"no astigmatism anywhere",
       {44.0f, 0, 44.0f, 44.0f, 0, 44.0f, 0},
       {{Q(c1), 0, 0},               {Q(c2), 0, 0},                {Q(theta), 0, 0},
        {Q(sphere_shift), 0, 0},     {Q(induced_cyl), 0, 0},       {Q(induced_axis), 0, 0},
        {Q(shown_axis), 90, 0},      {Q(induced_sph), 0, 0},       {Q(wtw), 0, 0},
        {Q(atw), 0, 0}},
       nullptr},
      {"equal K values before the operation only",
       {44.0f, 0, 44.0f, 43.5f, 30, 44.25f, 60},
       {{Q(pre_cyl), 0, 0},          {Q(pre_axis), 0, 0},          {Q(pre_sph), 44, 0},
        {Q(pre_axis2), 90, 0},       {Q(neg_pre_cyl), 0, 0},       {Q(neg_pre_axis), 0, 0},
        {Q(neg_pre_sph), -44, 0}},
       nullptr},
      {"equal axes put the negated cylinder first",
       {42.5f, 10, 43.5f, 43.25f, 10, 43.0f, 120},
       // A gap of 0: sin(0) = 0 makes every step exact.
       {{Q(neg_pre_axis), 10, 0},    {Q(post_axis), 10, 0},        {Q(c1), 1, 0},
        {Q(a1), 10, 0},              {Q(c2), 0.25, 0},            {Q(a2), 10, 0},
        {Q(axis_gap), 0, 0},         {Q(theta), 0, 0},             {Q(sphere_shift), 0, 0},
        {Q(induced_cyl), 1.25, 0},  {Q(induced_axis), 10, 0},     {Q(shown_axis), 100, 0},
        {Q(induced_sph), -0.5, 0}},
       nullptr},
      {"negative entry axis",
       {43.0f, -30, 44.0f, 43.5f, 80, 44.0f, 30},
       {{Q(pre_axis1), -30, 0},      {Q(pre_axis2), 60, 0},        {Q(pre_axis), 60, 0},
        {Q(neg_pre_axis), -30, 0},   {Q(a1), -30, 0},              {Q(a2), 170, 0},
        {Q(axis_gap), 200, 0}},
       [](const CaseResult& r) {
         EXPECT_GE(r.induced_axis, 0);
         EXPECT_LT(r.induced_axis, 180);
       }},
      {"two equal cylinders 90 degrees apart",
       {43.0f, 90, 44.0f, 44.0f, 0, 43.0f, 45},
       // The tiny cylinder resets induced_axis (135) for the wound values only.
       {{Q(c1), 1, 0},               {Q(a1), 0, 0},                {Q(c2), 1, 0},
        {Q(a2), 90, 0},              {Q(theta), -0.7853981, 5e-8},
        {Q(sphere_shift), 0.9999998, 5e-8},                      {Q(induced_cyl), 3.6e-7, 5e-9},
        {Q(induced_axis), 0, 0},     {Q(shown_axis), 45, 0},       {Q(induced_sph), -1.8e-7, 5e-9}},
       nullptr},
      {"tiny positive cylinder resets the axis for the wound values",
       {43.0f, 0, 44.0f, 43.0f, 0, k_just_below_44, 0},
       {{Q(induced_axis), 0, 0}},
       [](const CaseResult& r) {
         EXPECT_GE(r.induced_cyl, 0);
         EXPECT_LT(r.induced_cyl, 0.001f);
         // The report still shows the axis from before the reset.
         EXPECT_NE(r.shown_axis, 90);
         // With the wound on the reset axis, x = 0: cos 1 and sin 0 exactly.
         EXPECT_EQ(r.wtw, static_cast<float>(static_cast<long double>(r.induced_cyl) + r.induced_sph));
         EXPECT_EQ(r.atw, r.induced_sph);
       }},
      {"tiny negative cylinder keeps its axis",
       {43.0f, 0, 44.0f, 43.0f, 0, k_just_above_44, 0},
       {},
       [](const CaseResult& r) {
         EXPECT_LT(r.induced_cyl, 0);
         EXPECT_GT(r.induced_cyl, -0.001f);
         EXPECT_NE(r.induced_axis, 0);
         EXPECT_EQ(r.shown_axis, reduce_degrees(static_cast<long double>(r.induced_axis) + 90, 180));
       }},
  };
  return rows;
}
#undef Q

TEST(ComputeCase, ClinicalCases) {
  for (const CaseRow& row : case_rows()) {
    SCOPED_TRACE(row.name);
    CaseResult result;
    compute_case(row.readings, result);
    for (const Expected& e : row.expected) {
      SCOPED_TRACE(e.name);
      if (e.tolerance == 0)
        EXPECT_EQ(result.*e.field, e.value);
      else
        EXPECT_NEAR(static_cast<double>(result.*e.field), e.value, e.tolerance);
    }
    if (row.extra) row.extra(result);
  }
}

TEST(ComputeCase, NegativeMeridianMatchesItsPositiveTwin) {
  // -80 and 100 name the same meridian; the gap of 250 degrees works as 70,
  // up to the error that pi_value brings in over the extra half turn.
  CaseResult negative, positive;
  compute_case({43.0f, -80, 44.0f, 43.5f, 80, 44.0f, 30}, negative);
  compute_case({43.0f, 100, 44.0f, 43.5f, 80, 44.0f, 30}, positive);
  EXPECT_EQ(negative.axis_gap, 250);
  EXPECT_EQ(positive.axis_gap, 70);
  EXPECT_EQ(negative.induced_axis, positive.induced_axis);
  EXPECT_EQ(negative.shown_axis, positive.shown_axis);
  EXPECT_NEAR(negative.induced_cyl, positive.induced_cyl, 2e-6f);
  EXPECT_NEAR(negative.induced_sph, positive.induced_sph, 2e-6f);
  EXPECT_NEAR(negative.wtw, positive.wtw, 2e-6f);
  EXPECT_NEAR(negative.atw, positive.atw, 2e-6f);
}

TEST(ReduceDegrees, HalfEvenThenRemainderWithTheDividendsSign) {
  struct Row {
    long double x;
    int m;
    float expected;
  };
  const Row rows[] = {
      {2.5L, 180, 2},    {3.5L, 180, 4},      {-2.5L, 180, -2},   {180, 180, 0},
      {-190, 180, -10},  {200, 180, 20},      {-30, 180, -30},    {400, 360, 40},
      {359.5L, 360, 0},  {-100 + 90, 180, -10},
      // Out of the 64-bit range and NaN: the most negative integer, whose
      // remainder is -8 for 180 and 360.
      {1e30L, 180, -8},  {1e30L, 360, -8},    {-1e30L, 180, -8},
      {std::numeric_limits<long double>::quiet_NaN(), 180, -8},
      {std::numeric_limits<long double>::infinity(), 360, -8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<double>(row.x));
    EXPECT_EQ(reduce_degrees(row.x, row.m), row.expected);
  }
}

// The rounding against the environment-saving nearbyint it replaced: ties,
// negatives, values too large for any fraction or for 64 bits, and the long
// doubles next to each, for every modulus the program uses.
TEST(ReduceDegrees, GivesWhatNearbyintGaveAtTiesLargeValuesAndTheirNeighbours) {
  auto by_nearbyint = [](long double x, int m) {
    const long double rounded = std::nearbyint(x);
    std::int64_t whole = std::numeric_limits<std::int64_t>::min();
    if (rounded >= -0x1p63L && rounded < 0x1p63L) whole = static_cast<std::int64_t>(rounded);
    return static_cast<float>(whole % m);
  };
  const long double centres[] = {
      0,       0.5L,    1.5L,    2.5L,    89.5L,   90.5L,          179.5L,         180.5L,       359.5L,
      1e6L,    0x1p52L, 0x1p62L, 0x1p62L + 0.5L,  0x1p62L + 1.5L, 0x1p63L - 0.5L, 0x1p63L,      0x1p64L,
      1e30L,   std::numeric_limits<long double>::max(),
  };
  const long double inf = std::numeric_limits<long double>::infinity();
  for (const long double centre : centres) {
    for (const long double sign : {1.0L, -1.0L}) {
      const long double x = sign * centre;
      for (const long double value : {std::nextafter(x, -inf), x, std::nextafter(x, inf)}) {
        for (const int m : {90, 180, 360}) {
          SCOPED_TRACE(testing::Message() << std::hexfloat << value << " mod " << m);
          EXPECT_EQ(reduce_degrees(value, m), by_nearbyint(value, m));
        }
      }
    }
  }
}

TEST(PiValue, IsTheSingleOf3141593OneUlpAbovePi) {
  EXPECT_EQ(pi_value, 3.141593f);
  EXPECT_EQ(pi_value, std::nextafter(static_cast<float>(3.14159265358979323846), 4.0f));
}

// A report line as the report builds it: one call per value, each starting
// where the previous one stopped.
std::string formatted_line(const std::string& picture, std::initializer_list<float> values) {
  std::string output;
  std::int32_t position = 0;
  for (float value : values) position = format_picture(picture, value, position, output);
  EXPECT_FALSE(error_pending());
  return output;
}

const std::string k_line = "     ###.##   ###";
const std::string class_line = "     Sph= ###.#####   Cyl= ##.#####   Axis= ###   SE= ###.#####";
const std::string induced_line = "  You have created     Sph ###.#####   Cyl ##.#####  at Axis ###";

TEST(ReportRows, WorkedExample) {
  CaseResult r;
  compute_case({42.5f, 10, 43.5f, 43.0f, 15, 43.25f, 120}, r);
  EXPECT_EQ(formatted_line(k_line, {r.pre_k1, r.pre_axis1}), "      42.50    10");
  EXPECT_EQ(formatted_line(k_line, {r.pre_k2, r.pre_axis2}), "      43.50   100");
  EXPECT_EQ(formatted_line(class_line, {r.pre_sph, r.pre_cyl, r.pre_axis, r.pre_se}),
            "     Sph=  42.50000   Cyl=  1.00000   Axis= 100   SE=  43.00000");
  EXPECT_EQ(formatted_line(k_line, {r.post_k1, r.post_axis1}), "      43.00    15");
  EXPECT_EQ(formatted_line(k_line, {r.post_k2, r.post_axis2}), "      43.25   105");
  EXPECT_EQ(formatted_line(class_line, {r.post_sph, r.post_cyl, r.post_axis, r.post_se}),
            "     Sph=  43.00000   Cyl=  0.25000   Axis= 105   SE=  43.12500");
  EXPECT_EQ(formatted_line(induced_line, {r.induced_sph, r.induced_cyl, r.shown_axis}),
            "  You have created     Sph  -0.25252   Cyl  0.75505  at Axis  98");
  EXPECT_EQ(formatted_line("  Operated from ### degree direction --", {r.wound_axis}),
            "  Operated from 120 degree direction --");
  EXPECT_EQ(formatted_line("     With-the-Wound (WTW) you have created ###.#####", {r.wtw}),
            "     With-the-Wound (WTW) you have created  -0.14657");
  EXPECT_EQ(formatted_line("     Against-the-Wound (ATW) you have created ###.#####", {r.atw}),
            "     Against-the-Wound (ATW) you have created   0.39657");
}

TEST(ReportRows, FurtherCases) {
  CaseResult r;
  // A negative entry meridian widens its field; its twin is -10.
  compute_case({43.0f, -100, 44.0f, 43.5f, 80, 44.0f, 30}, r);
  EXPECT_EQ(formatted_line(k_line, {r.pre_k1, r.pre_axis1}), "      43.00   %-100");
  EXPECT_EQ(formatted_line(k_line, {r.pre_k2, r.pre_axis2}), "      44.00   -10");

  // The pre-operative block shows the K values as entered, never negated.
  EXPECT_EQ(formatted_line(class_line, {r.pre_sph, r.pre_cyl, r.pre_axis, r.pre_se}),
            "     Sph=  43.00000   Cyl=  1.00000   Axis= -10   SE=  43.50000");

  compute_case({43.0f, 90, 44.0f, 43.75f, 90, 44.25f, 90}, r);
  EXPECT_EQ(formatted_line(induced_line, {r.induced_sph, r.induced_cyl, r.shown_axis}),
            "  You have created     Sph   0.75000   Cyl -0.50000  at Axis  90");

  compute_case({43.0f, 90, 44.0f, 44.0f, 0, 43.0f, 45}, r);
  EXPECT_EQ(formatted_line(induced_line, {r.induced_sph, r.induced_cyl, r.shown_axis}),
            "  You have created     Sph  -0.00000   Cyl  0.00000  at Axis  45");
}

}  // namespace
}  // namespace voran

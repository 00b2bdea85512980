// The comparison tests and intervals against an independent working
// (statistics_reference.py: SciPy's tests, and Hotelling's T², Holm and
// Newcombe written out in NumPy), case by case from its printed tables: two
// groups with a known difference, identical groups, singular and too-small
// groups, three groups with Holm's correction, a paired pre/post series,
// and the rank tests at a million values. Statistics agree to 1e-9
// relative, p-values to 1e-6.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "series/core/centroid_interval.h"
#include "series/core/exact_rank_p.h"
#include "series/core/fisher_exact.h"
#include "series/core/hotelling_tests.h"
#include "series/core/intervals.h"
#include "series/core/multiple_testing.h"
#include "series/core/rank_tests.h"
#include "series/core/t_tests.h"

namespace voran::series {
namespace {

constexpr double statistic_tolerance = 1e-9;
constexpr double p_tolerance = 1e-6;

template <class T>
std::vector<T> first(const std::vector<T>& v, std::size_t k) {
  return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k)};
}

std::vector<double> plus(std::vector<double> v, double d) {
  for (double& x : v) x += d;
  return v;
}

template <class T, class R>
struct TwoSampleCase {
  std::vector<T> a, b;
  Computed<R> expected;
};

struct FisherCase {
  ShareCount a, b;
  Computed<double> expected;
};

struct HolmCase {
  std::vector<double> raw, adjusted;
};

struct MeanIntervalCase {
  std::vector<double> values;
  Interval expected;
};

struct WilsonCase {
  ShareCount share;
  Interval expected;
};

struct ShareDifferenceCase {
  ShareCount a, b;
  ShareDifference expected;
};

struct EllipseCase {
  const char* name;
  Vec2 centroid;
  Ellipse ellipse;
  Interval magnitude;
  Computed<MeridianRange> meridian;
};

struct SummaryIntervalCase {
  std::vector<Vec2> points;
  Interval magnitude;
  Computed<MeridianRange> meridian;
};

// --- printed by tests/series/core/statistics_reference.py ---
const std::vector<Vec2> group_a{{0.29, -0.01}, {0.44, 0.27}, {0.51, 0.22}, {0.17, -0.26}, {0.55, 0.25}, {0.44, -0.01}, {0.55, 0.06}, {0.44, -0.01}, {0.64, 0.03}, {0.17, 0.14}, {0.77, 0.14}, {0.64, -0.22}};
const std::vector<Vec2> group_b{{-0.02, 0.01}, {-0.29, -0.22}, {-0.27, -0.05}, {-0.04, -0.14}, {0.26, 0.16}, {0.21, -0.72}, {-0.1, -0.75}, {-0.13, -0.27}, {-0.16, -0.06}, {0.09, -0.32}};
const std::vector<Vec2> group_c{{0.39, 0.02}, {0.07, -0.2}, {0.05, 0.01}, {0.16, -0.13}, {0.47, 0.01}, {0.44, -0.11}, {0.16, -0.14}, {0.34, 0.04}, {0.17, -0.05}};
const std::vector<Vec2> line_a{{0.1, 0.0}, {0.4, 0.0}, {0.25, 0.0}, {0.6, 0.0}};
const std::vector<Vec2> line_b{{-0.2, 0.0}, {0.05, 0.0}, {0.3, 0.0}};
const std::vector<Vec2> pre{{0.75, 0.77}, {0.74, 0.4}, {0.69, 0.43}, {0.92, 0.09}, {1.07, 0.33}, {0.32, 0.1}, {-0.2, 0.03}, {0.93, 0.4}, {0.5, 1.15}, {0.62, -0.64}, {0.51, 0.6}, {0.04, 0.64}, {-0.16, -0.31}, {1.08, 0.46}, {1.15, 0.35}};
const std::vector<Vec2> post{{0.34, 0.39}, {0.29, 0.05}, {0.24, 0.04}, {0.42, 0.24}, {0.41, 0.06}, {0.22, 0.1}, {-0.07, -0.13}, {0.41, 0.28}, {0.02, 0.45}, {-0.01, -0.48}, {-0.05, 0.23}, {-0.17, 0.33}, {-0.05, -0.17}, {0.11, 0.13}, {0.51, 0.17}};
const std::vector<Vec2> post_along_x{{0.875, 0.77}, {0.99, 0.4}, {1.065, 0.43}, {1.045, 0.09}, {1.32, 0.33}, {0.6950000000000001, 0.1}, {-0.07500000000000001, 0.03}, {1.1800000000000002, 0.4}, {0.875, 1.15}, {0.745, -0.64}, {0.76, 0.6}, {0.415, 0.64}, {-0.035, -0.31}, {1.33, 0.46}, {1.525, 0.35}};
const std::vector<double> scalar_a{0.75, 0.5, 1.0, 0.5, 1.0, 1.25, 0.5, 1.25, 1.5, 0.75, 0.25, 0.25};
const std::vector<double> scalar_b{0.25, 1.0, 0.5, 0.5, 0.25, 0.25, 0.5, 0.0, 0.25, 0.5};
const std::vector<double> scalar_c{0.5, 0.75, 0.5, 0.75, 0.75, 0.0, 0.25, 0.5, 0.75};
const std::vector<double> equal{0.5, 0.5, 0.5, 0.5};
const std::vector<double> small_a{0.62, 1.13, 0.87, 1.41, 0.95};
const std::vector<double> small_b{0.31, 0.58, 0.74, 0.49, 1.02, 0.27, 0.66};
const std::vector<double> eight{0.38, 0.899, 1.042, 0.24, 0.407, 1.499, 0.299, 0.383};
const std::vector<double> forty{1.238, 0.846, 0.543, 0.714, 0.895, 0.43, 0.266, 1.046, 0.904, 0.715, 1.08, 0.759, 1.277, 0.345, 0.764, 0.68, 0.524, 0.81, 0.382, 1.063, 1.141, 0.255, 0.66, 0.433, 0.2, 1.175, 0.616, 0.277, 0.908, 0.343, 1.182, 0.361, 0.14, 0.341, 0.515, 0.663, 1.187, 0.937, 0.507, 0.12};
const std::vector<double> before{1.25, 0.87, 0.52, 0.79, 1.54, 0.8, 1.05, 0.51, 1.75, 0.73, 0.9, 1.82, 1.26, 1.77};
const std::vector<double> after{0.87, 0.88, 0.0, 0.65, 1.18, 0.21, 1.25, 0.34, 0.99, 0.38, 0.67, 1.36, 1.05, 1.35};
const std::vector<double> after_tied{0.87, 0.88, 0.0, 0.65, 1.18, 0.21, 1.25, 0.34, 0.99, 0.35, 0.67, 1.36, 1.06, 1.35};
const std::vector<double> after_zeros{1.25, 0.88, 0.0, 0.79, 1.18, 0.21, 1.25, 0.34, 0.99, 0.38, 0.67, 1.36, 1.05, 1.35};
const std::vector<double> before_60{2.45, 1.58, 1.61, 1.69, 1.77, 0.59, 1.24, 0.79, 1.16, 0.47, 2.43, 0.73, 1.76, 0.93, 2.22, 1.74, 0.55, 2.15, 2.38, 2.28, 1.53, 0.58, 0.68, 2.34, 1.49, 0.66, 2.24, 1.69, 1.53, 1.1, 1.17, 0.79, 0.34, 2.22, 1.3, 1.48, 0.97, 1.94, 0.31, 1.09, 0.32, 0.53, 2.43, 1.73, 1.21, 1.43, 2.21, 1.02, 1.58, 1.79, 1.05, 1.42, 1.97, 2.3, 0.59, 2.35, 0.26, 1.94, 2.07, 0.56};
const std::vector<double> after_60{1.95, 1.72, 1.48, 1.52, 1.36, 0.35, 0.34, 0.19, 1.09, 0.0, 2.53, 0.0, 1.82, 0.43, 2.29, 1.59, 0.0, 2.39, 2.68, 2.06, 1.23, 0.32, 0.14, 2.52, 1.1, 0.44, 1.76, 1.27, 0.88, 1.34, 0.92, 0.93, 0.14, 1.78, 0.99, 1.08, 0.77, 1.61, 0.01, 0.41, 0.0, 0.91, 2.0, 1.16, 1.13, 1.72, 1.5, 0.75, 1.16, 0.97, 1.11, 1.21, 1.8, 1.84, 0.55, 1.96, 0.01, 1.35, 1.44, 0.83};

// Hotelling's two-sample T² (numpy): T², F, df1, df2, p.
const TwoSampleCase<Vec2, HotellingTest> hotelling_cases[] = {
    {group_a, group_b, HotellingTest{48.34381733934852, 22.963313236190544, 2.0, 19.0, 8.514168656424222e-06}},
    {group_a, group_c, HotellingTest{9.083928699768128, 4.302913594627007, 2.0, 18.0, 0.029693517871338483}},
    {group_b, group_c, HotellingTest{16.24681996480044, 7.645562336376678, 2.0, 16.0, 0.004672942937131284}},
    {group_a, group_a, HotellingTest{0.0, 0.0, 2.0, 21.0, 1.0}},
    {line_a, line_b, NotComputed::singular_covariance},
    {group_a, first(group_b, 2), NotComputed::too_few_cases},
};

// Paired Hotelling's T² of after - before (numpy).
const TwoSampleCase<Vec2, HotellingTest> paired_hotelling_cases[] = {
    {pre, post, HotellingTest{34.10924221336772, 15.836433884777872, 2.0, 13.0, 0.00032760225044959533}},
    {pre, post_along_x, NotComputed::singular_covariance},
    {first(pre, 2), first(post, 2), NotComputed::too_few_cases},
};

// Welch's t: scipy.stats.ttest_ind(equal_var=False); mean difference, t, df, p.
const TwoSampleCase<double, TTest> welch_cases[] = {
    {scalar_a, scalar_b, TTest{0.3916666666666666, 2.6856146358140336, 19.06078261905195, 0.0146093871682957}},
    {scalar_a, scalar_c, TTest{0.26388888888888884, 1.7888093357441555, 18.661458843953685, 0.08989149704978835}},
    {scalar_b, scalar_c, TTest{-0.12777777777777777, -1.0454545454545452, 16.857194257546865, 0.3105734868047181}},
    {scalar_a, scalar_a, TTest{0.0, 0.0, 22.0, 1.0}},
    {equal, equal, NotComputed::no_spread},
    {scalar_a, first(scalar_b, 2), NotComputed::too_few_cases},
};

// Paired t: scipy.stats.ttest_rel(after, before); mean difference, t, df, p.
const TwoSampleCase<double, TTest> paired_t_cases[] = {
    {before, after, TTest{-0.31285714285714283, -4.731037757761475, 13.0, 0.0003926108124279329}},
    {before_60, after_60, TTest{-0.26499999999999996, -6.733400108843234, 59.0, 7.635346229309954e-09}},
    {scalar_a, plus(scalar_a, 0.25), NotComputed::no_spread},
    {first(before, 2), first(after, 2), NotComputed::too_few_cases},
};

// Mann-Whitney U: scipy.stats.mannwhitneyu (two-sided, method 'auto'); U of the first, p, exact.
const TwoSampleCase<double, RankTest> mann_whitney_cases[] = {
    {scalar_a, scalar_b, RankTest{94.0, 0.02308520987820713, false}},
    {scalar_a, scalar_a, RankTest{72.0, 1.0, false}},
    {small_a, small_b, RankTest{30.0, 0.04797979797979798, true}},
    {small_b, small_a, RankTest{5.0, 0.04797979797979798, true}},
    {eight, forty, RankTest{140.0, 0.5962224083735068, true}},
    {forty, eight, RankTest{180.0, 0.5962224083735068, true}},
    {equal, equal, NotComputed::no_spread},
    {scalar_a, first(scalar_b, 2), NotComputed::too_few_cases},
};

// Wilcoxon signed-rank: scipy.stats.wilcoxon(after, before) (zero_method 'wilcox', no continuity
// correction, method 'auto'); smaller rank sum, p, exact.
const TwoSampleCase<double, RankTest> wilcoxon_cases[] = {
    {before, after, RankTest{5.0, 0.001220703125, true}},
    {before, after_zeros, RankTest{4.0, 0.006039559048656822, false}},
    {before_60, after_60, RankTest{212.0, 2.2757306260565644e-07, false}},
    {before, before, NotComputed::no_differences},
    {first(before, 2), first(after, 2), NotComputed::too_few_cases},
};

// With tied sizes and no zero SciPy's default counts the exact distribution on truncated
// mid-ranks; the normal approximation with the tie correction is used instead: method='approx'.
const TwoSampleCase<double, RankTest> wilcoxon_tied_cases[] = {
    {before, after_tied, RankTest{5.5, 0.0031577489984412808, false}},
};

// At scale (the inputs made by formula, here and in the test): U of 600,000 against 400,000
// quarter dioptres, the signed rank of 1,000,000 differences; scipy.stats as above.
const RankTest mann_whitney_at_scale{119974966675.5, 0.858632675040693, false};
const RankTest signed_rank_at_scale{183562754737.5, 0.6231645243001989, false};
// The exact U of 8 against 3,000 values past 2^64 arrangements: the same generating function
// in Python's exact integers (SciPy's own exact U takes minutes here); p for U = 0, 1000, 6000, 11000.
const double exact_u_8_3000[] = {1.2144338466101529e-23, 8.646110938663576e-09, 0.012452808807292605, 0.6890646673808686};

// Fisher's exact test: scipy.stats.fisher_exact, two-sided p.
const FisherCase fisher_cases[] = {
    {{9, 12}, {3, 10}, 0.08355730956350152},
    {{2, 12}, {8, 10}, 0.008284285374068655},
    {{5, 10}, {5, 10}, 1.0},
    {{12, 12}, {10, 10}, 1.0},
    {{1234, 3000}, {1100, 2900}, 0.01231354736159623},
    {{0, 10}, {10, 10}, 1.082508822446903e-05},
    {{1, 2}, {3, 10}, NotComputed::too_few_cases},
};

// Holm's correction (numpy): raw and adjusted p.
const HolmCase holm_cases[] = {
    {{8.514168656424222e-06, 0.029693517871338483, 0.004672942937131284}, {2.5542505969272665e-05, 0.029693517871338483, 0.009345885874262569}},
    {{0.0146093871682957, 0.08989149704978835, 0.3105734868047181}, {0.0438281615048871, 0.1797829940995767, 0.3105734868047181}},
    {{0.04, 0.01, 0.04, 0.3, 0.01}, {0.12, 0.05, 0.12, 0.3, 0.05}},
    {{0.2}, {0.2}},
};

// Mean intervals: scipy.stats.t.interval(0.95, n - 1, mean, sem).
const MeanIntervalCase mean_interval_cases[] = {
    {scalar_a, Interval{0.530808442509836, 1.0525248908234972}},
    {scalar_b, Interval{0.20775360807283325, 0.5922463919271668}},
    {equal, Interval{0.5, 0.5}},
};

// Wilson intervals: scipy.stats.binomtest(k, n).proportion_ci(method='wilson'); and
// Newcombe's interval of the difference, written out from them.
const WilsonCase wilson_cases[] = {
    {{9, 12}, Interval{0.46769466506643426, 0.9110583316059453}},
    {{3, 10}, Interval{0.10779126740630102, 0.6032218525388546}},
    {{0, 10}, Interval{0.0, 0.27753279986288926}},
    {{10, 10}, Interval{0.7224672001371109, 1.0}},
    {{1234, 3000}, Interval{0.3938492527680503, 0.4290441964059075}},
};
const ShareDifferenceCase share_difference_cases[] = {
    {{9, 12}, {3, 10}, ShareDifference{0.45, {0.0357056674427616, 0.7007667901955255}}},
    {{2, 12}, {8, 10}, ShareDifference{-0.6333333333333334, {-0.8200643181089086, -0.21480602884506966}}},
    {{5, 10}, {5, 10}, ShareDifference{0.0, {-0.3725136238199143, 0.3725136238199143}}},
    {{12, 12}, {10, 10}, ShareDifference{0.0, {-0.2424940066552408, 0.27753279986288915}}},
    {{1234, 3000}, {1100, 2900}, ShareDifference{0.03202298850574714, {0.007066374405945076, 0.056913610400267094}}},
    {{0, 10}, {10, 10}, ShareDifference{-1.0, {-1.0, -0.6075093504305242}}},
};

// Centroid intervals: magnitude and meridian ranges over the ellipse, sampled and refined.
const EllipseCase ellipse_cases[] = {
    {"tilted", {0.5, 0.2}, Ellipse{0.3, 0.1, 30.0}, Interval{0.24383944194138632, 0.8366919416231863}, MeridianRange{2.4832342290079565, 16.295633707690758}},
    {"centroid on the minor axis", {0.0, 0.6}, Ellipse{0.9, 0.2, 0.0}, Interval{0.39999999999999997, 1.0902757902023226}, MeridianRange{16.075489066868688, 73.92451093313132}},
    {"centroid on the major axis", {0.6, 0.0}, Ellipse{0.5, 0.45, 0.0}, Interval{0.09999999999999998, 1.1}, MeridianRange{153.1956221420499, 26.80437785795009}},
    {"holds zero", {0.15, 0.0}, Ellipse{0.5, 0.3, 0.0}, Interval{0.0, 0.65}, NotComputed::ellipse_holds_origin},
    {"thin, wide in angle", {0.1, 0.05}, Ellipse{1.0, 0.02, 120.0}, Interval{0.09160298829265555, 1.0128684072909726}, MeridianRange{153.11184758313178, 56.84582673678291}},
    {"circle", {0.3, 0.4}, Ellipse{0.2, 0.2, 0.0}, Interval{0.3, 0.7000000000000001}, MeridianRange{14.775961937977074, 38.3541404161789}},
    {"segment", {0.3, -0.2}, Ellipse{0.25, 0.0, 45.0}, Interval{0.3535533905932738, 0.4773419519163672}, MeridianRange{144.05506241985344, 178.60569261757897}},
    {"point", {-0.3, 0.1}, Ellipse{0.0, 0.0, 0.0}, Interval{0.31622776601683794, 0.31622776601683794}, MeridianRange{80.782525588539, 80.782525588539}},
};
// From a group's own confidence ellipse (numpy's eigenvalues of k S).
const SummaryIntervalCase summary_interval_cases[] = {
    {group_a, Interval{0.30726741744371594, 0.6347221707659885}, MeridianRange{173.44349672521415, 11.444547307062209}},
    {group_b, Interval{0.0, 0.5354698436010926}, NotComputed::ellipse_holds_origin},
    {group_c, Interval{0.11034881023043351, 0.4269709657379522}, MeridianRange{151.31363224216204, 3.0563237055604096}},
};
// --- end ---

// |got - want| within a relative tolerance (and a hair absolute, for zeros).
void expect_close(double got, double want, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), tolerance * std::fabs(want) + 1e-14) << what << ": got " << got << ", want " << want;
}

void expect_same(const HotellingTest& got, const HotellingTest& want, const std::string& what) {
  expect_close(got.t2, want.t2, statistic_tolerance, what + " T²");
  expect_close(got.f, want.f, statistic_tolerance, what + " F");
  EXPECT_EQ(got.df1, want.df1) << what;
  EXPECT_EQ(got.df2, want.df2) << what;
  expect_close(got.p, want.p, p_tolerance, what + " p");
}

void expect_same(const TTest& got, const TTest& want, const std::string& what) {
  expect_close(got.mean_difference, want.mean_difference, statistic_tolerance, what + " mean difference");
  expect_close(got.t, want.t, statistic_tolerance, what + " t");
  expect_close(got.df, want.df, statistic_tolerance, what + " df");
  expect_close(got.p, want.p, p_tolerance, what + " p");
}

void expect_same(const RankTest& got, const RankTest& want, const std::string& what) {
  expect_close(got.statistic, want.statistic, statistic_tolerance, what + " statistic");
  expect_close(got.p, want.p, p_tolerance, what + " p");
  EXPECT_EQ(got.exact, want.exact) << what;
}

void expect_same(double got, double want, const std::string& what) { expect_close(got, want, p_tolerance, what + " p"); }

void expect_same(const Interval& got, const Interval& want, const std::string& what) {
  expect_close(got.lower, want.lower, statistic_tolerance, what + " lower");
  expect_close(got.upper, want.upper, statistic_tolerance, what + " upper");
}

void expect_same(const MeridianRange& got, const MeridianRange& want, const std::string& what) {
  expect_close(got.from, want.from, statistic_tolerance, what + " from");
  expect_close(got.to, want.to, statistic_tolerance, what + " to");
}

template <class R>
void expect_same(const Computed<R>& got, const Computed<R>& want, const std::string& what) {
  ASSERT_EQ(got.computed(), want.computed())
      << what << ": " << (got.computed() ? "computed" : reason_text(got.reason()));
  if (want.computed())
    expect_same(got.value(), want.value(), what);
  else
    EXPECT_EQ(got.reason(), want.reason()) << what << ": " << reason_text(got.reason());
}

std::string case_name(const char* table, std::size_t i) { return std::string(table) + " case " + std::to_string(i); }

TEST(TwoGroupTests, AgreeWithTheReference) {
  for (std::size_t i = 0; i < std::size(hotelling_cases); ++i) {
    const auto& c = hotelling_cases[i];
    expect_same(hotelling_two_sample(c.a, c.b), c.expected, case_name("Hotelling", i));
  }
  for (std::size_t i = 0; i < std::size(welch_cases); ++i) {
    const auto& c = welch_cases[i];
    expect_same(welch_t_test(c.a, c.b), c.expected, case_name("Welch", i));
  }
  for (std::size_t i = 0; i < std::size(mann_whitney_cases); ++i) {
    const auto& c = mann_whitney_cases[i];
    expect_same(mann_whitney_u(c.a, c.b), c.expected, case_name("Mann-Whitney", i));
  }
  for (std::size_t i = 0; i < std::size(fisher_cases); ++i) {
    const auto& c = fisher_cases[i];
    expect_same(fisher_exact(c.a, c.b), c.expected, case_name("Fisher", i));
    // The table's two groups the other way round, or within and not within
    // swapped, is the same question.
    expect_same(fisher_exact(c.b, c.a), c.expected, case_name("Fisher, groups swapped", i));
    expect_same(fisher_exact({c.a.n - c.a.within, c.a.n}, {c.b.n - c.b.within, c.b.n}), c.expected,
                case_name("Fisher, within swapped", i));
  }
}

// The summary keeps running moments, merged across workers: the tests from
// moments merged in pieces agree with the tests from every value.
TEST(TwoGroupTests, FromMergedMomentsAsFromValues) {
  VectorMoments a_head, a_tail, b;
  for (std::size_t i = 0; i < group_a.size(); ++i) (i < 5 ? a_head : a_tail).add(group_a[i]);
  for (const Vec2& v : group_b) b.add(v);
  a_head.merge(a_tail);
  expect_same(hotelling_two_sample(a_head, b), hotelling_cases[0].expected, "Hotelling from moments");

  RunningMoments s_head, s_tail, s_b;
  for (std::size_t i = 0; i < scalar_a.size(); ++i) (i < 7 ? s_head : s_tail).add(scalar_a[i]);
  for (double v : scalar_b) s_b.add(v);
  s_head.merge(s_tail);
  expect_same(welch_t_test(s_head, s_b), welch_cases[0].expected, "Welch from moments");
}

TEST(PairedTests, AgreeWithTheReference) {
  for (std::size_t i = 0; i < std::size(paired_hotelling_cases); ++i) {
    const auto& c = paired_hotelling_cases[i];
    expect_same(paired_hotelling(c.a, c.b), c.expected, case_name("paired Hotelling", i));
  }
  for (std::size_t i = 0; i < std::size(paired_t_cases); ++i) {
    const auto& c = paired_t_cases[i];
    expect_same(paired_t_test(c.a, c.b), c.expected, case_name("paired t", i));
  }
  for (std::size_t i = 0; i < std::size(wilcoxon_cases); ++i) {
    const auto& c = wilcoxon_cases[i];
    expect_same(wilcoxon_signed_rank(c.a, c.b), c.expected, case_name("Wilcoxon", i));
  }
  for (std::size_t i = 0; i < std::size(wilcoxon_tied_cases); ++i) {
    const auto& c = wilcoxon_tied_cases[i];
    expect_same(wilcoxon_signed_rank(c.a, c.b), c.expected, case_name("Wilcoxon, tied sizes", i));
  }
}

// A million values: the rank sums and tie terms keep their digits (t³ of a
// tie of 100,000 values is past 2^53), and the exact U of a small group
// against a large one keeps its digits past 2^64 arrangements.
TEST(RankTests, AtScale) {
  std::vector<double> a(600000), b(400000);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = 0.25 * static_cast<double>(i % 9);
  for (std::size_t j = 0; j < b.size(); ++j) b[j] = 0.25 * static_cast<double>(j % 9) + (j % 997 == 0 ? 0.25 : 0);
  expect_same(mann_whitney_u(a, b), Computed<RankTest>(mann_whitney_at_scale), "U at scale");

  std::vector<double> zeros(1000000, 0.0), d(1000000);
  for (std::size_t k = 0; k < d.size(); ++k)
    d[k] = 0.25 * static_cast<double>(k % 7) - 0.75 + (k % 1009 == 0 ? 0.25 : 0);
  expect_same(wilcoxon_signed_rank(zeros, d), Computed<RankTest>(signed_rank_at_scale), "signed rank at scale");

  const std::size_t u[] = {0, 1000, 6000, 11000};
  for (std::size_t i = 0; i < std::size(u); ++i) {
    expect_close(mann_whitney_exact_p(u[i], 8, 3000), exact_u_8_3000[i], p_tolerance, "exact U " + std::to_string(u[i]));
    expect_close(mann_whitney_exact_p(u[i], 3000, 8), exact_u_8_3000[i], p_tolerance, "exact U, sizes swapped");
    expect_close(mann_whitney_exact_p(8 * 3000 - u[i], 8, 3000), exact_u_8_3000[i], p_tolerance,
                 "exact U from the other side");
  }
}

TEST(HolmCorrection, AgreesWithTheReference) {
  for (std::size_t i = 0; i < std::size(holm_cases); ++i) {
    const auto& c = holm_cases[i];
    const std::vector<double> got = holm_adjust(c.raw);
    ASSERT_EQ(got.size(), c.adjusted.size());
    for (std::size_t k = 0; k < got.size(); ++k) expect_close(got[k], c.adjusted[k], 1e-12, case_name("Holm", i));
  }
  EXPECT_TRUE(holm_adjust({}).empty());
}

TEST(Intervals, AgreeWithTheReference) {
  for (std::size_t i = 0; i < std::size(mean_interval_cases); ++i) {
    const auto& c = mean_interval_cases[i];
    expect_same(mean_interval(c.values), Computed<Interval>(c.expected), case_name("mean", i));
  }
  for (std::size_t i = 0; i < std::size(wilson_cases); ++i) {
    const auto& c = wilson_cases[i];
    expect_same(wilson_interval(c.share), Computed<Interval>(c.expected), case_name("Wilson", i));
  }
  for (std::size_t i = 0; i < std::size(share_difference_cases); ++i) {
    const auto& c = share_difference_cases[i];
    const Computed<ShareDifference> got = share_difference(c.a, c.b);
    ASSERT_TRUE(got) << case_name("share difference", i);
    expect_close(got->difference, c.expected.difference, statistic_tolerance, case_name("share difference", i));
    expect_same(got->interval, c.expected.interval, case_name("share difference", i));
  }
  EXPECT_EQ(mean_interval(std::vector<double>{0.5}).reason(), NotComputed::too_few_cases);
  EXPECT_EQ(wilson_interval({0, 0}).reason(), NotComputed::too_few_cases);
  EXPECT_EQ(share_difference({0, 0}, {3, 10}).reason(), NotComputed::too_few_cases);
}

TEST(CentroidIntervals, AgreeWithTheReference) {
  for (const EllipseCase& c : ellipse_cases) {
    const CentroidInterval got = centroid_interval(c.centroid, c.ellipse);
    expect_same(got.magnitude, c.magnitude, c.name);
    expect_same(got.meridian, c.meridian, c.name);
  }
  for (std::size_t i = 0; i < std::size(summary_interval_cases); ++i) {
    const auto& c = summary_interval_cases[i];
    VectorMoments m;
    for (const Vec2& v : c.points) m.add(v);
    const Computed<CentroidInterval> got = centroid_interval(summarise(m, {}, false));
    ASSERT_TRUE(got);
    expect_same(got->magnitude, c.magnitude, case_name("summary", i));
    expect_same(got->meridian, c.meridian, case_name("summary", i));
  }
  VectorMoments two;
  two.add(group_a[0]);
  two.add(group_a[1]);
  EXPECT_EQ(centroid_interval(summarise(two, {}, false)).reason(), NotComputed::too_few_cases);
}

// Bad input is turned away with an error, not answered.
TEST(StatisticsInput, RefusesWhatIsNoInput) {
  const std::vector<double> with_nan{0.5, std::numeric_limits<double>::quiet_NaN(), 1.0};
  EXPECT_THROW(mann_whitney_u(with_nan, scalar_a), std::invalid_argument);
  EXPECT_THROW(wilcoxon_signed_rank(with_nan, first(scalar_a, 3)), std::invalid_argument);
  EXPECT_THROW(wilcoxon_signed_rank(before, first(after, 5)), std::invalid_argument);
  EXPECT_THROW(paired_t_test(before, first(after, 5)), std::invalid_argument);
  EXPECT_THROW(paired_hotelling(pre, first(post, 5)), std::invalid_argument);
  EXPECT_THROW(fisher_exact({11, 10}, {3, 10}), std::invalid_argument);
  EXPECT_THROW(wilson_interval({11, 10}), std::invalid_argument);
  EXPECT_THROW(holm_adjust(std::vector<double>{0.2, 1.5}), std::invalid_argument);
  EXPECT_THROW(holm_adjust(std::vector<double>{std::numeric_limits<double>::quiet_NaN()}), std::invalid_argument);
}

// A figure not computed holds its reason and no number.
TEST(StatisticsInput, NotComputedHoldsNoNumber) {
  const Computed<TTest> none = welch_t_test(equal, equal);
  ASSERT_FALSE(none);
  EXPECT_THROW(none.value(), std::bad_variant_access);
  EXPECT_EQ(reason_key(none.reason()), "no_spread");
  EXPECT_EQ(reason_text(none.reason()), "all values are equal");
}

}  // namespace
}  // namespace voran::series

// The outcome analysis of a whole series: the small series of
// hand_worked_outcomes.py (beside this file, which works its figures out on
// its own) summed over all cases, with and without mirroring the left eyes;
// each analysis with its own n; the rows turned away for an outcome cell;
// the JSON's version and the per-case columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "series/render/cases_writer.h"
#include "series/render/json_report.h"
#include "series/engine/series_run.h"

namespace voran::series {
namespace {

namespace fs = std::filesystem;

const std::string small_series =
    "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,eye,target_cyl,target_axis,pre_mr_sphere,"
    "pre_mr_cylinder,pre_mr_axis,post_mr_sphere,post_mr_cylinder,post_mr_axis,vertex\n"
    "43,0,45,43.75,170,44.25,180,OD,,,-1.00,-2.00,180,-0.25,-0.50,170,12\n"
    "42,90,43.5,42.5,90,43,90,OS,0.25,90,+0.50,-1.25,85,0.00,-0.50,80,\n"
    "44,10,45,44.25,20,44.5,0,right,-0.5,0,-2.00,-1.00,10,-1.50,-0.25,100,14\n"
    "43.5,45,44.5,43.75,40,44,120,L,,,,,,,,,\n"
    "41,100,42.25,41.5,110,41.75,60,OD,0,,-3.00,,,-2.50,-0.75,45,10\n";

class OutcomeSeries : public testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("outcome_series_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }

  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  SeriesResult run(const std::string& content, SeriesOptions options) {
    options.files = {write("series.csv", content)};
    SeriesResult result;
    std::string message;
    EXPECT_EQ(run_series(options, result, message), SeriesStatus::ok) << message;
    return result;
  }
};

SeriesOptions zero_target(bool mirror = false) {
  SeriesOptions options;
  options.outcome.target = Astigmatism{0, 0};
  options.outcome.mirror_left = mirror;
  return options;
}

// Keratometry goes through the calculator's single-precision arithmetic:
// its figures agree with the plain double script to about 1e-6.
constexpr double k_tolerance = 1e-5;

void expect_vector(const VectorSummary& s, double x, double y, double tolerance, const char* what) {
  EXPECT_NEAR(s.centroid.x, x, tolerance) << what;
  EXPECT_NEAR(s.centroid.y, y, tolerance) << what;
}

TEST_F(OutcomeSeries, CentroidsAndMeansOfTheSmallSeries) {
  const SeriesResult r = run(small_series, zero_target());
  ASSERT_TRUE(r.outcome);
  const OutcomeSummary& o = r.all_outcome;

  const BasisSummary& c = o.corneal;
  EXPECT_EQ(c.n, 5u);
  expect_vector(c.tia, -0.0969846310392954, 0.18289899283371652, k_tolerance, "corneal TIA");
  expect_vector(c.sia, 0.050363697998767255, 0.16786061951567297, k_tolerance, "corneal SIA");
  expect_vector(c.dv, -0.14734832903806264, 0.01503837331804353, k_tolerance, "corneal DV");
  EXPECT_NEAR(c.indices.correction_index.mean, 0.8586483306974231, k_tolerance);
  EXPECT_NEAR(c.indices.angle_of_error.mean, -1.9396847562216961, 1e-3);
  EXPECT_NEAR(c.indices.angle_of_error.sd.value(), 6.060970597506405, 1e-3);
  EXPECT_NEAR(c.indices.absolute_angle_of_error.mean, 3.8742853171573897, 1e-3);
  EXPECT_NEAR(c.indices.magnitude_error.mean, -0.2947626877185962, k_tolerance);
  EXPECT_NEAR(c.indices.correction_geometric.value(), 0.8214725128433064, k_tolerance);
  EXPECT_NEAR(c.indices.summated_ratio.value(), 0.8465443985577653, k_tolerance);
  EXPECT_EQ(c.indices.angle_within_percent, (std::array<double, 3>{80, 80, 100}));

  // Refractions are read exactly: double precision all the way.
  const BasisSummary& f = o.refractive;
  EXPECT_EQ(f.n, 4u);  // the fourth row has no refraction
  expect_vector(f.tia, 0.20186751449964974, 0.13392917741893579, 1e-9, "refractive TIA");
  expect_vector(f.sia, 0.44621007338694024, -0.023056842475954742, 1e-9, "refractive SIA");
  expect_vector(f.dv, -0.2443425588872905, 0.15698601989489053, 1e-9, "refractive DV");
  // The fifth row's pre-op refraction is a sphere: no TIA, no CI.
  EXPECT_EQ(f.indices.correction_index.n, 3u);
  EXPECT_NEAR(f.indices.correction_index.mean, 1.2148091856830987, 1e-9);
  EXPECT_NEAR(f.indices.angle_of_error.mean, -1.4544342812328548, 1e-9);
  EXPECT_NEAR(f.indices.angle_of_error.sd.value(), 7.520132449000667, 1e-9);
  EXPECT_NEAR(f.indices.magnitude_error.mean, 0.050298885728806586, 1e-9);
  EXPECT_NEAR(f.indices.correction_geometric.value(), 0.973308756638928, 1e-9);
  EXPECT_NEAR(f.indices.summated_ratio.value(), 1.844359268336779, 1e-9);
  EXPECT_NEAR(f.indices.angle_within_percent[0], 200.0 / 3, 1e-9);

  EXPECT_EQ(o.prediction_error.n, 4u);
  expect_vector(o.prediction_error, 0.2443425588872905, -0.15698601989489053, 1e-9, "PE");
  EXPECT_NEAR(o.prediction_error.mean_absolute, 0.6672092322835028, 1e-9);
  EXPECT_EQ(o.pre_refractive.n, 4u);
  expect_vector(o.pre_refractive, -0.38936751449964974, -0.13392917741893576, 1e-9, "pre-op refractive");
  expect_vector(o.post_refractive, 0.056842558887290506, -0.1569860198948905, 1e-9, "post-op refractive");
}

TEST_F(OutcomeSeries, MirroringLeftEyesReflectsTheirMeridiansOnly) {
  const SeriesResult plain = run(small_series, zero_target());
  const SeriesResult r = run(small_series, zero_target(true));
  const OutcomeSummary& o = r.all_outcome;
  expect_vector(o.corneal.tia, -0.09698463103929547, -0.21710100716628347, k_tolerance, "corneal TIA");
  expect_vector(o.corneal.sia, 0.050363697998767165, -0.13365860518310618, k_tolerance, "corneal SIA");
  EXPECT_NEAR(o.corneal.indices.angle_of_error.mean, -2.5989017476334797, 1e-3);
  EXPECT_NEAR(o.corneal.indices.summated_ratio.value(), 0.6006942983801576, k_tolerance);
  expect_vector(o.refractive.tia, 0.20186751449964974, 0.02571785692727275, 1e-9, "refractive TIA");
  EXPECT_NEAR(o.refractive.indices.angle_of_error.mean, -3.067565482416567, 1e-9);
  expect_vector(o.prediction_error, 0.2443425588872905, -0.07199095445610607, 1e-9, "PE");
  // Magnitudes do not depend on the side.
  EXPECT_NEAR(o.corneal.indices.correction_index.mean, plain.all_outcome.corneal.indices.correction_index.mean, 1e-6);
  EXPECT_NEAR(o.prediction_error.mean_absolute, plain.all_outcome.prediction_error.mean_absolute, 1e-12);
  // The keratometric SIA summary is mirrored as well.
  EXPECT_NEAR(r.all.sia.centroid.y, o.corneal.sia.centroid.y, 1e-12);
  EXPECT_NEAR(plain.all.sia.centroid.y, plain.all_outcome.corneal.sia.centroid.y, 1e-12);
}

TEST_F(OutcomeSeries, EachAnalysisCountsTheRowsThatHaveItsColumns) {
  // No --target: only the two rows with target cells get a vector analysis;
  // refractions are summed wherever they are.
  const SeriesResult r = run(small_series, SeriesOptions{});
  ASSERT_TRUE(r.outcome);
  EXPECT_EQ(r.used, 5u);
  EXPECT_EQ(r.all_outcome.corneal.n, 3u);  // target -0.5@0, 0.25@90 and 0
  EXPECT_EQ(r.all_outcome.refractive.n, 3u);
  EXPECT_EQ(r.all_outcome.prediction_error.n, 3u);
  EXPECT_EQ(r.all_outcome.pre_refractive.n, 4u);
  EXPECT_EQ(r.all_outcome.post_refractive.n, 4u);

  SeriesOptions grouped = zero_target();
  grouped.group_by = {"eye"};
  const SeriesResult g = run(small_series, grouped);
  ASSERT_EQ(g.groups.size(), 4u);  // L, OD, OS, right: the cell texts
  EXPECT_EQ(g.groups[1].value, "OD");
  EXPECT_EQ(g.groups[1].outcome.corneal.n, 2u);
  EXPECT_EQ(g.groups[0].outcome.refractive.n, 0u);  // L: no refraction
}

TEST_F(OutcomeSeries, ARowWithABadOutcomeCellIsTurnedAwayWithItsColumn) {
  const std::string header = "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,eye,post_mr_sphere,vertex\n";
  const std::string keratometry = "43,0,45,43.75,170,44.25,180,";
  const SeriesResult r = run(header + keratometry + "OD,45,\n" + keratometry + "X,-1,\n" + keratometry +
                                 "OS,-1,30\n" + "29,0,45,43.75,170,44.25,180,OS,-1,\n" + keratometry + "OS,-1,\n",
                             zero_target(true));
  EXPECT_EQ(r.used, 1u);
  ASSERT_EQ(r.rejections.size(), 4u);
  EXPECT_EQ(r.rejections[0].column, "post_mr_sphere");
  EXPECT_EQ(r.rejections[0].reason, "sphere out of range [-30, 30]: 45");
  EXPECT_EQ(r.rejections[1].column, "eye");
  EXPECT_EQ(r.rejections[1].reason, "unknown eye: \"X\"");
  EXPECT_EQ(r.rejections[2].column, "vertex");
  EXPECT_EQ(r.rejections[2].reason, "vertex out of range [0, 20] mm: 30");
  EXPECT_EQ(r.rejections[3].column, "pre_k1");
  EXPECT_EQ(r.rejections[3].line, 5u);

  // Without --mirror-left the eye is any text, as any grouping column.
  const SeriesResult free = run(header + keratometry + "X,-1,\n", zero_target());
  EXPECT_EQ(free.used, 1u);

  SeriesOptions options = zero_target(true);
  options.files = {write("no_eye.csv", "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\n" + keratometry +
                                           "\n")};
  SeriesResult result;
  std::string message;
  EXPECT_EQ(run_series(options, result, message), SeriesStatus::input_error);
  EXPECT_NE(message.find("no column \"eye\" for --mirror-left"), std::string::npos) << message;
}

TEST_F(OutcomeSeries, TheJsonIsVersionThreeWithAnOutcomeAndTwoWithout) {
  const std::string sia_only = "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,eye\n"
                               "43,0,45,43.75,170,44.25,180,OS\n";
  const std::string plain = json_report(run(sia_only, SeriesOptions{}));
  EXPECT_NE(plain.find("\"version\": 2,"), std::string::npos);
  EXPECT_EQ(plain.find("\"outcome"), std::string::npos);

  const std::string outcome = json_report(run(small_series, zero_target()));
  EXPECT_NE(outcome.find("\"version\": 3,"), std::string::npos);
  EXPECT_NE(outcome.find("\"outcome_settings\": {\"target\": {\"magnitude\": 0, \"meridian\": 0}, \"vertex\": 12, "
                    "\"mirror_left\": false}"),
            std::string::npos);
  for (const char* key : {"\"corneal\": {", "\"refractive\": {", "\"prediction_error\": {", "\"tia\": {",
                          "\"correction_index\": {\"n\": 5,", "\"correction_index\": {\"n\": 3,",
                          "\"angle_of_error_within\": [{\"degrees\": 5, \"percent\": 80}"})
    EXPECT_NE(outcome.find(key), std::string::npos) << key;
  // A basis no case had is null.
  const std::string refraction_only =
      json_report(run("pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound,post_mr_sphere\n"
                      "43,0,45,43.75,170,44.25,180,-1\n",
                      SeriesOptions{}));
  EXPECT_NE(refraction_only.find("\"corneal\": null"), std::string::npos);
  EXPECT_NE(refraction_only.find("\"prediction_error\": null"), std::string::npos);
}

TEST_F(OutcomeSeries, PerCaseRowsGainTheOutcomeColumns) {
  SeriesOptions options = zero_target();
  options.files = {write("series.csv", small_series)};
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  {
    CasesWriter writer(out);
    SeriesListener listener;
    listener.headers_read = [&](bool outcome) { writer.set_outcome(outcome); };
    listener.used = [&](const std::string& file, std::size_t line, const SeriesCase& c) { writer.write(file, line, c); };
    SeriesResult result;
    std::string message;
    ASSERT_EQ(run_series(options, result, message, listener), SeriesStatus::ok);
    ASSERT_TRUE(writer.finish());
  }
  std::rewind(out);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  std::istringstream lines(text);
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_TRUE(header.starts_with(cases_header(false) + ",pre_cp_sphere,"));
  EXPECT_TRUE(header.ends_with(",refractive_torque,refractive_ios"));
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    if (line.ends_with(',')) out.emplace_back();
    return out;
  };
  const std::vector<std::string> names = cells(header);
  const std::vector<std::string> values = cells(first);
  ASSERT_EQ(values.size(), names.size());
  auto value = [&](const std::string& name) {
    return values[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin())];
  };
  // The first row's post-op refraction -0.25 -0.50 x 170 at 12 mm, in plus
  // form at the corneal plane; its zero target gives a full vector analysis;
  // its pre-op refraction makes a refractive one.
  EXPECT_EQ(value("post_cp_axis"), "80");
  EXPECT_NEAR(std::stod(value("post_cp_sphere")), -0.75 / (1 + 0.012 * 0.75), 1e-12);
  EXPECT_EQ(value("target"), "0");
  EXPECT_FALSE(value("corneal_ci").empty());
  EXPECT_FALSE(value("refractive_ios").empty());
}

}  // namespace
}  // namespace voran::series

// voran-series against the calculator's report: each case is typed key by key
// into the calculator's script, which draws its report page; the same cell
// texts, as a row of a table, go through voran-series' reading, computation
// and per-case output; the report drawn from the values that output wrote
// (read back as single precision) is the same page, row for row and digit for
// digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/report.h"
#include "calculator/script_runner.h"
#include "series/render/cases_writer.h"
#include "series/engine/series_run.h"

namespace voran::series {
namespace {

using Texts = std::vector<std::string>;  // the seven cells, as typed

// The cases' rows as voran-series writes them with --cases, split into cells.
std::vector<Texts> written_cases(const std::vector<Texts>& cases) {
  const std::filesystem::path table =
      std::filesystem::temp_directory_path() / ("report_agreement_" + std::to_string(::getpid()) + ".csv");
  {
    std::ofstream out(table);
    out << "pre_k1,pre_axis1,pre_k2,post_k1,post_axis1,post_k2,wound\n";
    for (const Texts& c : cases) {
      for (std::size_t i = 0; i < c.size(); ++i) out << (i == 0 ? "" : ",") << c[i];
      out << "\n";
    }
  }
  char* written = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&written, &size);
  SeriesResult result;
  std::string message;
  {
    CasesWriter writer(memory);
    SeriesListener listener;
    listener.used = [&](const std::string& file, std::size_t line, const SeriesCase& c) { writer.write(file, line, c); };
    SeriesOptions options;
    options.files = {table.string()};
    EXPECT_EQ(run_series(options, result, message, listener), SeriesStatus::ok) << message;
    EXPECT_TRUE(writer.finish());
  }
  std::fclose(memory);
  std::filesystem::remove(table);
  std::vector<Texts> rows;
  std::istringstream lines(std::string(written, size));
  std::free(written);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    Texts cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The report's values from a written row: file, line, the seven readings,
// then the report's results in their column order.
CaseResult result_from(const Texts& row) {
  std::vector<float> v;
  for (std::size_t i = 2; i < 22; ++i) v.push_back(std::strtof(row.at(i).c_str(), nullptr));
  CaseResult r;
  r.pre_k1 = v[0], r.pre_axis1 = v[1], r.pre_k2 = v[2];
  r.post_k1 = v[3], r.post_axis1 = v[4], r.post_k2 = v[5];
  r.wound_axis = v[6];
  // The second meridian the report prints beside K2.
  r.pre_axis2 = std::fmod(r.pre_axis1 + 90, 180.0f);
  r.post_axis2 = std::fmod(r.post_axis1 + 90, 180.0f);
  r.pre_sph = v[7], r.pre_cyl = v[8], r.pre_axis = v[9], r.pre_se = v[10];
  r.post_sph = v[11], r.post_cyl = v[12], r.post_axis = v[13], r.post_se = v[14];
  r.induced_sph = v[15], r.induced_cyl = v[16], r.shown_axis = v[17];
  r.wtw = v[18], r.atw = v[19];
  return r;
}

// The report of these values on a fresh page in the calculator page's font.
ImageHandle report_page(const CaseResult& r) {
  ImageHandle kept = write_image_handle();
  FontHandle font = write_image()->font;
  ImageHandle fresh = new_image(test::page_width, test::page_height, 32, 1);
  set_write_image(fresh);
  select_font(font, 0, 0);
  clear_screen(0, 0, 0);
  print_readings_report(r);
  print_change_report(r);
  print_wound_report(r);
  set_write_image(kept);
  return fresh;
}

std::vector<Texts> agreement_cases() {
  std::vector<Texts> cases = {
      {"42.5", "10", "43.5", "43.0", "15", "43.25", "120"},  // the worked example
      {"41.75", "190", "44.1", "42", "95", "43.37", "400"},  // axes and wound reduced
      {"45", "33", "45", "44.5", "170", "45.25", "270"},     // equal pre-op Ks: axis 0
      {"43.1", "-10", "44.9", "43", "-95", "44", "-30"},     // negative axes keep their sign
      {"4.35E1", "0", "44.12345", "43.999", "179.5", "44.0001", "359.5"},
      {"30.01", "45", "59.99", "59.5", "135", "30.5", "0"},  // Ks at the ends of the range
      {"43", "90", "43.25", "43", "90", "43.25", "90"},      // nothing induced
  };
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> k(3800, 5000), axis(0, 179), wound(0, 359);
  auto k_text = [&] {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", k(random) / 100.0);
    return std::string(text);
  };
  for (int i = 0; i < 25; ++i)
    cases.push_back({k_text(), std::to_string(axis(random)), k_text(), k_text(), std::to_string(axis(random)),
                     k_text(), std::to_string(wound(random))});
  return cases;
}

TEST(ReportAgreement, PerCaseValuesDrawTheReportOfTheTypedCase) {
  const std::vector<Texts> cases = agreement_cases();
  const std::vector<Texts> written = written_cases(cases);
  ASSERT_EQ(written.size(), cases.size());
  test::ScriptRunner runner;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + ": " + cases[i][0] + " " + cases[i][1] + " " + cases[i][2] + " " +
                 cases[i][3] + " " + cases[i][4] + " " + cases[i][5] + " " + cases[i][6]);
    runner.start();
    std::string keys;
    for (const std::string& cell : cases[i]) keys += cell + "\r";
    test::ScriptRunner::type(keys);
    ASSERT_TRUE(test::wait_until(test::ScriptRunner::report_shown)) << "no report";
    const std::vector<std::uint32_t> typed = test::pixels_of(*test::ScriptRunner::page());
    ImageHandle expected = report_page(result_from(written[i]));
    EXPECT_EQ(test::differing_pixels(typed.data(), expected), 0);
    free_image(expected, 1);
    runner.stop();
  }
}

}  // namespace
}  // namespace voran::series

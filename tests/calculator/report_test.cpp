// A report line whose formatting fails: what was built is printed without a
// line end, the error is reported under the line's step number, and the
// report goes on at the same rows.
#include "calculator/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "calculator/astigmatism.h"
#include "console/screen/picture_format.h"
#include "console/screen/screen.h"
#include "script_runner.h"

namespace voran {
namespace {

// A formatted line as the report builds it from its picture.
std::string formatted(const std::string& picture, std::initializer_list<float> values) {
  std::string output;
  std::int32_t position = 0;
  for (float value : values) position = format_picture(picture, value, position, output);
  return output;
}

TEST(Report, FormattingErrorPrintsWhatWasBuiltAndIsReportedUnderItsStep) {
  ASSERT_TRUE(test::reset_console_state());
  unsetenv("DISPLAY");  // no box: the error report goes to standard error and the script goes on
  test::make_calculator_page();

  CaseReadings readings{42.5f, 10, 43.5f, 43.0f, 15, 43.25f, 120};
  CaseResult result;
  compute_case(readings, result);
  result.pre_cyl = std::nanf("");  // a value the formatter refuses

  testing::internal::CaptureStderr();
  print_readings_report(result);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(report, "Unhandled Error #5\nLine:124\nIllegal function call\nContinue?\n");
  EXPECT_FALSE(error_pending());

  // Row 7 keeps no line end, so the next statement's line end closes it and
  // the rest of the report prints on from there, one row higher.
  const CaseResult& r = result;
  ImageHandle expected = test::reference_page({
      {2, 1, report_text::pre_op},
      {4, 1, formatted(report_text::k_reading, {r.pre_k1, r.pre_axis1})},
      {5, 1, formatted(report_text::k_reading, {r.pre_k2, r.pre_axis2})},
      // The sphere and the text up to the cylinder, which failed.
      {7, 1, formatted(report_text::classification, {r.pre_sph})},
      {8, 1, report_text::post_op},
      {10, 1, formatted(report_text::k_reading, {r.post_k1, r.post_axis1})},
      {11, 1, formatted(report_text::k_reading, {r.post_k2, r.post_axis2})},
      {13, 1, formatted(report_text::classification, {r.post_sph, r.post_cyl, r.post_axis, r.post_se})},
      {16, 1, report_text::separator},
  });
  ASSERT_FALSE(error_pending());
  EXPECT_EQ(test::differing_pixels(*write_image(), expected), 0);
  EXPECT_EQ(write_image()->cursor_row, 18);
  EXPECT_EQ(write_image()->cursor_column, 1);
  free_image(expected, 1);
}

}  // namespace
}  // namespace voran

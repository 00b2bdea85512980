// A report line whose formatting fails: what was built is printed without a
// line end, the error is reported under the line's step number, and the
// report goes on at the same rows.
#include "calculator/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "calculator/astigmatism.h"
#include "console/screen/screen.h"
#include "script_runner.h"

namespace voran {
namespace {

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
  ImageHandle expected = test::reference_page({
      {2, 1, "  Pre-op"},
      {4, 1, "      42.50    10"},
      {5, 1, "      43.50   100"},
      {7, 1, "     Sph=  42.50000   Cyl= "},
      {8, 1, "  Post-op"},
      {10, 1, "      43.00    15"},
      {11, 1, "      43.25   105"},
      {13, 1, "     Sph=  43.00000   Cyl=  0.25000   Axis= 105   SE=  43.12500"},
      {16, 1, " ----------------------------------------------------------------"},
  });
  EXPECT_EQ(test::differing_pixels(*write_image(), expected), 0);
  EXPECT_EQ(write_image()->cursor_row, 18);
  EXPECT_EQ(write_image()->cursor_column, 1);
  free_image(expected, 1);
}

}  // namespace
}  // namespace voran

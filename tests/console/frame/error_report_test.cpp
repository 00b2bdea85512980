/*
 * Checks the title and text of the error report: most codes read 'Unhandled Error' and end the
 * text by asking whether to continue, while memory region codes such as 300 and 305 read 'Critical
 * Error' and ask nothing.
 */
#include "console/frame/error_report.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(ErrorReportTest, OrdinaryErrorsOfferToContinue) {
  EXPECT_EQ(error_report_title(258), "Unhandled Error #258");
  // Code 258 reads 'Invalid handle', and a code without a message, such as 15, reads 'Unprintable
  // error'.
  EXPECT_EQ(error_report_text(35, 258), "Line:35\nInvalid handle\nContinue?");
  EXPECT_EQ(error_report_text(7, 15), "Line:7\nUnprintable error\nContinue?");
  EXPECT_EQ(error_report_title(314), "Unhandled Error #314");
  EXPECT_EQ(error_report_title(299), "Unhandled Error #299");
}

TEST(ErrorReportTest, MemoryRegionErrorsAreCriticalInTheReport) {
  EXPECT_EQ(error_report_title(300), "Critical Error #300");
  EXPECT_EQ(error_report_title(305), "Critical Error #305");
  EXPECT_EQ(error_report_text(4294967295u, 305), "Line:4294967295\nSource memory has been freed");
  EXPECT_EQ(error_report_text(1, 313), "Line:1\nSource and destination memory have been freed");
}

}  // namespace
}  // namespace voran

// A fault of the program's own ends the process with its reason, in every
// build (these tests are built without assertions).
#include "platform/internal_fault.h"

#include <gtest/gtest.h>

namespace {

TEST(InternalFaultDeathTest, ReportsAndAborts) {
  EXPECT_DEATH(voran::platform::internal_fault("the bridge was used off its thread"),
               "voran: internal fault: the bridge was used off its thread");
}

}  // namespace

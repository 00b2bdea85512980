// Fresh console state for font and printing tests: the renderer started, an
// empty image table, a fresh font table, the glyph working copies, no pending
// error; and the calculator's page (870 x 600, 32-bit) as the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/runtime/errors.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"
#include "tests/support/console_state.h"

namespace voran {

inline const std::string mono_face = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string proportional_face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(test::reset_console_state()); }
  void TearDown() override { clear_pending_error(); }

  // Start-up text screen, then the calculator's page selected as the screen.
  static ImageHandle calculator_page() { return test::select_calculator_page(); }

  static Image& page() { return *write_image(); }
};

}  // namespace voran

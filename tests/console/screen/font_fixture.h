// Fresh console state for font and printing tests: the renderer started, an
// empty image table, a fresh font table, the glyph working copies, no pending
// error; and the calculator's page (870 x 600, 32-bit) as the screen.
#pragma once

#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "console/frame/errors.h"
#include "console/frame/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/glyphs.h"
#include "console/screen/image.h"
#include "console/screen/present_pause.h"
#include "console/screen/text_cursor.h"

namespace voran {

inline const std::string mono_face = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string proportional_face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TTF_WasInit() == 0) { ASSERT_EQ(TTF_Init(), 0); }
  }

  void SetUp() override {
    main_loop_running.store(0);
    present_pause.store(0);
    clear_pending_error();
    reset_image_table();
    reset_font_table();
    init_glyphs();
  }
  void TearDown() override { clear_pending_error(); }

  // Start-up text screen, then the calculator's page selected as the screen.
  static ImageHandle calculator_page() {
    select_screen(0, 0, 0, 0, 0, 1);
    ImageHandle page = new_image(870, 600, 32, 1);
    select_screen(page, 0, 0, 0, 0, 1);
    return page;
  }

  static Image& page() { return *write_image(); }
};

}  // namespace voran

// Fresh console state for a screen test: empty image table, no pending error,
// the built-in fonts, presentation not running, the process not ending.
#pragma once

#include <gtest/gtest.h>

#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/font_table.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/present_pause.h"
#include "console/screen/screen.h"
#include "console/screen/text_cursor.h"

namespace voran {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_image_table();
    reset_font_table();
    clear_pending_error();
    set_grow_on_demand(false);
    main_loop_running.store(0);
    automatic_presentation.store(1);
    present_pause.store(0);
    stop_flag.store(0);
  }
  void TearDown() override {
    clear_pending_error();
    stop_flag.store(0);
  }

  // The start-up screen: select_screen of the text screen, then the mark.
  static void start_up_screen() {
    select_screen(0, 0, 0, 0, 0, 1);
    set_grow_on_demand(true);
  }

  static Image& user_image(ImageHandle handle) { return *image_in_slot(-handle); }
};

}  // namespace voran

#include "console/frame/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"

namespace voran {
namespace {

// The window operations of the script under SDL's dummy video driver, which
// has no window-system window to move.
class WindowOperationsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    clear_pending_error();
  }
  void TearDown() override {
    clear_pending_error();
    SDL_Quit();
  }
  static std::string caption() {
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, icon);  // the icon title is the same text
    return title != nullptr ? title : "";
  }
};

TEST_F(WindowOperationsTest, TitleEndsAtTheFirstZeroByteAndWaitsOutAPendingError) {
  set_title("Voranetics (VORAN)");
  EXPECT_EQ(caption(), "Voranetics (VORAN)");
  set_title(std::string("Left\0Right", 10));
  EXPECT_EQ(caption(), "Left");
  raise_error(258);
  set_title("Not now");
  EXPECT_EQ(caption(), "Left");
}

TEST_F(WindowOperationsTest, PlacementsZeroAndThreeAreIllegal) {
  for (std::int32_t placement : {0, 3}) {
    clear_pending_error();
    move_window(10, 10, placement);
    EXPECT_EQ(pending_error(), 5u) << placement;
  }
  // With an error pending nothing happens, not even a second error.
  clear_pending_error();
  raise_error(258);
  move_window(10, 10, 0);
  EXPECT_EQ(pending_error(), 258u);
  // Without a window to move, centring and placing do nothing.
  clear_pending_error();
  move_window(0, 0, 1);
  move_window(5, 5, 2);
  EXPECT_FALSE(error_pending());
}

TEST_F(WindowOperationsTest, HidingThePointerHandsItToTheScript) {
  ASSERT_NE(SDL_SetVideoMode(64, 48, 32, 0), nullptr);
  pointer_managed.store(0);
  SDL_ShowCursor(SDL_ENABLE);
  hide_mouse_pointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(pointer_managed.load(), 1);
  // It acts even while an error is pending.
  SDL_ShowCursor(SDL_ENABLE);
  raise_error(258);
  hide_mouse_pointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

}  // namespace
}  // namespace voran

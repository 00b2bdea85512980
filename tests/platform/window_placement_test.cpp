#include "platform/window_placement.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace voran::platform {
namespace {

// Under SDL's dummy video driver there is no window-system window: every call
// fails and leaves its result alone.
TEST(WindowPlacementTest, HeadlessFallbackReportsFailure) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_NE(SDL_SetVideoMode(64, 48, 32, 0), nullptr) << SDL_GetError();
  NativeWindow window;
  EXPECT_FALSE(sdl_native_window(window));
  EXPECT_FALSE(window.valid());
  Rect rect{1, 2, 3, 4};
  EXPECT_FALSE(desktop_rect(window, rect));
  EXPECT_FALSE(window_rect(window, rect));
  EXPECT_FALSE(client_rect(window, rect));
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_FALSE(move_window_to(window, 10, 10));
  EXPECT_FALSE(show_maximised(window, true));
  SDL_Quit();
}

}  // namespace
}  // namespace voran::platform

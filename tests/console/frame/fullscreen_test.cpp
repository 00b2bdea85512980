/*
 * Checks three steps: choosing full-screen modes for a page size, stepping the screen state by
 * toggles or requests, and laying out the page in each state. choose_fullscreen_modes gives the
 * indices of the best mode and the best 4:3 mode, or -1 for none. step_fullscreen_state uses that
 * choice and a count of pending toggles to move between windowed 0, best mode 1 and 4:3 mode 2.
 * window_layout then sizes, scales and centres the page.
 */
#include "console/frame/fullscreen.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

ScreenMode mode(int width, int height) {
  return ScreenMode{0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}

TEST(FullscreenTest, CalculatorPageTakesTheLeastWastefulMode) {
  const std::vector<ScreenMode> modes = {mode(1024, 768), mode(1280, 720)};
  // Waste is the spare width plus the spare height: 1024 x 768 leaves 154 + 168 = 322, and 1280 x
  // 720 leaves 410 + 120 = 530.
  ModeChoice choice = choose_fullscreen_modes(modes, 870, 600);
  EXPECT_EQ(choice.best, 0);      // waste 322 against 530
  EXPECT_EQ(choice.best_4_3, 0);  // 1024 x 768 is also the best 4:3 mode
}

TEST(FullscreenTest, ModesTooSmallOrNarrowerThan640AreSkippedAndTiesGoToTheLater) {
  const std::vector<ScreenMode> modes = {mode(800, 600), mode(512, 400), mode(640, 480), mode(1600, 1200),
                                         mode(704, 416), mode(640, 480)};
  ModeChoice choice = choose_fullscreen_modes(modes, 320, 200);  // needs 640 x 400, doubled
  // 704 x 416 also wastes 64 + 16 = 80, but index 5 comes later in the list.
  EXPECT_EQ(choice.best, 5);      // 640 x 480 (waste 80) twice in the list: the later one
  EXPECT_EQ(choice.best_4_3, 5);
  choice = choose_fullscreen_modes(modes, 700, 410);  // too big to double
  EXPECT_EQ(choice.best, 4);      // 704 x 416, waste 10; 800 x 600 wastes 290
  EXPECT_EQ(choice.best_4_3, 0);  // 800 x 600
  // A page wider than every mode leaves both choices at -1.
  choice = choose_fullscreen_modes(modes, 1601, 10);
  EXPECT_EQ(choice.best, -1);
  EXPECT_EQ(choice.best_4_3, -1);
  choice = choose_fullscreen_modes({}, 870, 600);
  EXPECT_EQ(choice.best, -1);
}

TEST(FullscreenTest, AltEnterCyclesAndSkipsAFourThreeModeThatIsAlsoTheBest) {
  const std::vector<ScreenMode> modes = {mode(1024, 768), mode(1280, 720)};
  const ModeChoice choice = choose_fullscreen_modes(modes, 870, 600);
  std::int32_t toggles = 2;
  // Each step with no request (-1) uses up one pending press and reports whether the state moved.
  StateStep step = step_fullscreen_state(0, -1, toggles, choice);
  EXPECT_EQ(step.state, 1);
  EXPECT_TRUE(step.changed);
  EXPECT_EQ(toggles, 1);
  step = step_fullscreen_state(step.state, -1, toggles, choice);
  EXPECT_EQ(step.state, 0);  // no distinct 4:3 mode: the second press goes windowed
  EXPECT_TRUE(step.changed);
  EXPECT_EQ(toggles, 0);
  // With no presses left the state stays and changed is false.
  step = step_fullscreen_state(step.state, -1, toggles, choice);
  EXPECT_EQ(step.state, 0);
  EXPECT_FALSE(step.changed);
}

TEST(FullscreenTest, ThreeStatesWhenAFourThreeModeIsDistinct) {
  const std::vector<ScreenMode> modes = {mode(1280, 720), mode(1600, 1200), mode(1024, 768)};
  const ModeChoice choice = choose_fullscreen_modes(modes, 1200, 700);
  ASSERT_EQ(choice.best, 0);      // waste 100
  ASSERT_EQ(choice.best_4_3, 1);  // waste 900; 1024 x 768 is too narrow
  std::int32_t toggles = 3;
  int state = 0;
  const int expected[] = {1, 2, 0};
  for (int want : expected) {
    // With a distinct 4:3 mode, three presses run from windowed to best mode to 4:3 mode and back
    // to windowed.
    state = step_fullscreen_state(state, -1, toggles, choice).state;
    EXPECT_EQ(state, want);
  }
}

TEST(FullscreenTest, RequestsWinOverTogglesAndNeedAFittingMode) {
  const std::vector<ScreenMode> modes = {mode(1024, 768)};
  const ModeChoice fits = choose_fullscreen_modes(modes, 870, 600);
  const ModeChoice none = choose_fullscreen_modes({}, 870, 600);
  std::int32_t toggles = 1;
  EXPECT_EQ(step_fullscreen_state(0, 1, toggles, fits).state, 1);
  EXPECT_EQ(toggles, 1);  // a request leaves the presses for later frames
  EXPECT_EQ(step_fullscreen_state(1, 0, toggles, fits).state, 0);
  EXPECT_EQ(step_fullscreen_state(1, 2, toggles, fits).state, 0);  // 4:3 is not distinct
  // A press with no fitting mode is still used up.
  StateStep step = step_fullscreen_state(0, -1, toggles, none);    // no mode: nothing changes
  EXPECT_EQ(step.state, 0);
  EXPECT_FALSE(step.changed);
  EXPECT_EQ(toggles, 0);
  // In full screen, content that outgrew every mode goes back to a window.
  toggles = 0;
  step = step_fullscreen_state(1, -1, toggles, none);
  EXPECT_EQ(step.state, 0);
  EXPECT_TRUE(step.changed);
}

TEST(FullscreenTest, SmallPagesAreDoubledAndCentredInFullScreenOnly) {
  const ScreenMode m = mode(800, 600);
  // In full screen the layout takes the mode's size; the 320 x 200 page is doubled to 640 x 400
  // and centred.
  WindowLayout full = window_layout(1, &m, 320, 200);
  EXPECT_EQ(full.width, 800);
  EXPECT_EQ(full.height, 600);
  EXPECT_EQ(full.scale, 2);
  EXPECT_EQ(full.offset_x, 80);   // (800 - 640) / 2
  EXPECT_EQ(full.offset_y, 100);  // (600 - 400) / 2
  // Windowed, the layout is the page itself at scale 1 with no offset.
  WindowLayout windowed = window_layout(0, &m, 320, 200);
  EXPECT_EQ(windowed.width, 320);
  EXPECT_EQ(windowed.height, 200);
  EXPECT_EQ(windowed.scale, 1);
  EXPECT_EQ(windowed.offset_x, 0);
  const ScreenMode big = mode(1024, 768);
  WindowLayout page = window_layout(1, &big, 870, 601);
  EXPECT_EQ(page.scale, 1);
  // 870 x 601 is not doubled, so the offset is (1024 - 870) / 2 = 77.
  EXPECT_EQ(page.offset_x, 77);
  EXPECT_EQ(page.offset_y, 83);  // 167 / 2, truncated
}

}  // namespace
}  // namespace voran

// fullscreen: the full-screen modes the display offers and the choice among
// them. The window cycles windowed -> full screen in the best-fitting mode
// (state 1) -> full screen in the best-fitting 4:3 mode (state 2) ->
// windowed, one step per Alt+Enter; a console operation may also request a
// state directly.
//
// Needs: nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace voran {

struct ScreenMode {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

// The modes SDL listed at start-up, in its order; empty when it listed none or
// allowed any size.
extern std::vector<ScreenMode> fullscreen_modes;

struct ModeChoice {
  int best = -1;      // index into the mode list, -1 when none fits
  int best_4_3 = -1;  // likewise among the modes whose width / 4 equals height / 3
};

// The needed size is the content size, doubled when the content is at most
// 512 x 384. A mode fits when it is at least 640 wide and holds the needed
// size; the smallest waste (spare width plus spare height) wins, the later
// mode on a tie.
ModeChoice choose_fullscreen_modes(const std::vector<ScreenMode>& modes, std::int32_t content_width,
                                   std::int32_t content_height);

// True when content of this size is shown doubled in full screen.
bool doubles_in_fullscreen(std::int32_t content_width, std::int32_t content_height);

// One frame's state change. request: -1 none, 0 windowed, 1 full, 2 full 4:3;
// toggles: Alt+Enter presses not yet taken (one is consumed here).
struct StateStep {
  int state = 0;
  bool changed = false;
};
StateStep step_fullscreen_state(int state, int request, std::int32_t& toggles, const ModeChoice& choice);

// Where the content goes: the window (or full-screen mode) size, the scale
// and the content's offset in it.
struct WindowLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t scale = 1;
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;
};
// The mode is ignored when windowed (state 0).
WindowLayout window_layout(int state, const ScreenMode* mode, std::int32_t content_width,
                           std::int32_t content_height);

}  // namespace voran

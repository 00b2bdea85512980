/*
 * Chooses full-screen modes and steps the window between windowed (0), best-fit (1) and 4:3 (2).
 * choose_fullscreen_modes yields the mode indices that step_fullscreen_state checks before
 * entering a state, and window_layout turns the resulting state and mode into a size, a scale and
 * centring offsets. Content up to 512 x 384 is doubled, both when a mode is chosen and when the
 * layout is built, so the two agree.
 */
#include "console/frame/fullscreen.h"

namespace voran {

std::vector<ScreenMode> fullscreen_modes;

bool doubles_in_fullscreen(std::int32_t content_width, std::int32_t content_height) {
  return content_width <= 512 && content_height <= 384;
}

ModeChoice choose_fullscreen_modes(const std::vector<ScreenMode>& modes, std::int32_t content_width,
                                   std::int32_t content_height) {
  std::int32_t needed_width = content_width;
  std::int32_t needed_height = content_height;
  if (doubles_in_fullscreen(content_width, content_height)) {
    needed_width *= 2;
    needed_height *= 2;
  }
  ModeChoice choice;
  std::int64_t best_waste = 0, best_4_3_waste = 0;
  for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
    const std::int32_t width = modes[i].width;
    const std::int32_t height = modes[i].height;
    // For 320 x 200 content the need doubles to 640 x 400: 640 x 480 wastes 80 and 800 x 600
    // wastes 360, so 640 x 480 wins.
    if (width < 640 || width < needed_width || height < needed_height) continue;
    const std::int64_t waste = std::int64_t{width} + height - needed_width - needed_height;
    // With <=, a tie goes to the later mode.
    if (choice.best < 0 || waste <= best_waste) {
      choice.best = i;
      best_waste = waste;
    }
    // The 4:3 test uses integer division: 640 / 4 = 160 = 480 / 3, while 1280 x 1024 gives 320
    // against 341.
    if (width / 4 == height / 3 && (choice.best_4_3 < 0 || waste <= best_4_3_waste)) {
      choice.best_4_3 = i;
      best_4_3_waste = waste;
    }
  }
  return choice;
}

namespace {

// Asking for state 1 keeps the current state when no mode fits. Asking for state 2 falls back to
// windowed when there is no 4:3 mode or it is the same mode as the best one, so the cycle never
// shows the same mode twice.
int state_after(int wanted, int state, const ModeChoice& choice) {
  switch (wanted) {
    case 1:
      return choice.best >= 0 ? 1 : state;
    case 2:
      return choice.best_4_3 >= 0 && choice.best_4_3 != choice.best ? 2 : 0;
    default:
      return 0;
  }
}

}  // namespace

StateStep step_fullscreen_state(int state, int request, std::int32_t& toggles, const ModeChoice& choice) {
  int next = state;
  // A direct request wins and leaves pending toggles for later frames; at most one toggle is
  // consumed per call.
  if (request >= 0 && request <= 2) {
    next = state_after(request, state, choice);
  } else if (toggles > 0) {
    --toggles;
    next = state_after((state + 1) % 3, state, choice);
  }
  // Full screen without a fitting mode (the content outgrew every mode)
  // cannot be shown: back to a window.
  if ((next == 1 && choice.best < 0) || (next == 2 && choice.best_4_3 < 0)) next = 0;
  return StateStep{next, next != state};
}

WindowLayout window_layout(int state, const ScreenMode* mode, std::int32_t content_width,
                           std::int32_t content_height) {
  WindowLayout layout{content_width, content_height, 1, 0, 0};
  if (state == 0 || mode == nullptr) return layout;
  if (doubles_in_fullscreen(content_width, content_height)) layout.scale = 2;
  layout.width = mode->width;
  layout.height = mode->height;
  // The offsets centre the content and go negative when it is larger than the mode; the drawing
  // code clips. A 640 x 480 mode with 320 x 200 content at scale 2 gives offsets 0 and 40.
  layout.offset_x = (layout.width - content_width * layout.scale) / 2;
  layout.offset_y = (layout.height - content_height * layout.scale) / 2;
  return layout;
}

}  // namespace voran

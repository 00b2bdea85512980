#include "console/frame/present.h"

#include <SDL.h>

#include "console/frame/draw_page.h"
#include "console/frame/draw_text_screen.h"
#include "console/frame/fullscreen.h"
#include "console/frame/unlocked_page_reads.h"
#include "console/frame/video.h"
#include "console/runtime/shared_words.h"
#include "console/screen/image.h"
#include "console/screen/present_pause.h"
#include "console/screen/screen.h"
#include "platform/sleep.h"

namespace voran {

namespace {

std::uint32_t frames = 0;
TextScreenCopy text_copy;
PalettePageCopy palette_copy;

// Takes the full-screen request and at most one Alt+Enter press; returns
// whether the state changed.
bool update_fullscreen_state(const ModeChoice& choice) {
  const int request = fullscreen_request.exchange(-1);
  std::int32_t toggles = fullscreen_toggle_count.load();
  const std::int32_t before = toggles;
  const StateStep step = step_fullscreen_state(fullscreen_state.load(), request, toggles, choice);
  if (toggles != before) fullscreen_toggle_count.fetch_sub(before - toggles);
  if (!step.changed) return false;
  fullscreen_state.store(step.state);
  previous_frame_mark.store(0);
  if (pointer_managed.load() == 0) SDL_ShowCursor(step.state == 0 ? SDL_ENABLE : SDL_DISABLE);
  return true;
}

const ScreenMode* mode_of_state(int state, const ModeChoice& choice) {
  const int index = state == 1 ? choice.best : state == 2 ? choice.best_4_3 : -1;
  return index >= 0 ? &fullscreen_modes[static_cast<std::size_t>(index)] : nullptr;
}

// Sizes the window to the display image, draws it and shows it.
void present_image(const Image& image) {
  const CellSize content = image_content_size(image);
  if (content.width <= 0 || content.height <= 0) return;
  const ModeChoice choice = choose_fullscreen_modes(fullscreen_modes, content.width, content.height);
  const bool state_changed = update_fullscreen_state(choice);
  const int state = fullscreen_state.load();
  const WindowLayout layout = window_layout(state, mode_of_state(state, choice), content.width, content.height);

  const bool full_screen = state != 0;
  if (state_changed || layout.width != video_width() || layout.height != video_height() ||
      full_screen != video_full_screen()) {
    // A refused mode keeps the previous window; this frame is skipped and
    // the next one tries again.
    if (!set_video_mode(layout.width, layout.height, full_screen)) return;
    previous_frame_mark.store(0);
  }

  const FrameTarget target = begin_frame();
  if (target.pixels == nullptr) return;
  const bool full = previous_frame_mark.load() == 0;
  if (full) clear_target(target);
  bool drawn = true;
  {
    // The program thread may be writing the page meanwhile, by design.
    const UnlockedPageReads unlocked;
    if (image.is_text) {
      draw_text_screen(image, target, layout, frames, full, text_copy);
    } else if (image.bytes_per_pixel == 4) {
      draw_page32(image, target, layout);
    } else {
      // A palette page is shown again only when it changed, or while an
      // input-method composition keeps the mark cleared.
      drawn = draw_palette_page(image, target, layout, palette_copy, full);
    }
  }
  if (!drawn) {
    end_frame_unshown();
    return;
  }
  const bool composition = show_frame();
  previous_frame_mark.store(composition ? 0 : 1);
}

}  // namespace

std::uint32_t frame_counter() { return frames; }

void present_frame() {
  ++frames;
  acknowledge_present_pause();
  const Image* image = display_image();
  if (present_pause.load() == 0 && image != nullptr) present_image(*image);
  acknowledge_present_pause();
  std::int32_t once = -1;
  automatic_presentation.compare_exchange_strong(once, 0);
}

}  // namespace voran

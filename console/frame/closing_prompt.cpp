#include "console/frame/closing_prompt.h"

#include "console/frame/threads.h"
#include "console/input/key_buffer.h"
#include "console/runtime/shared_words.h"
#include "console/screen/image.h"
#include "console/screen/print.h"
#include "console/screen/screen.h"
#include "platform/sleep.h"

namespace voran {

void end_program_with_prompt() {
  exit_watch.store(0);
  set_write_image(display_image_handle());
  if (Image* screen = display_image()) {
    // The text view becomes the last row alone, with the cursor in it.
    const std::int32_t last = grid_rows(*screen);
    screen->top_row = static_cast<std::int16_t>(last);
    screen->bottom_row = static_cast<std::int16_t>(last);
    screen->cursor_row = static_cast<std::int16_t>(last);
    screen->cursor_column = 1;
    screen->pending_line_end = 0;
  }
  print_text("", 1);
  print_text("Press any key to continue", 0);
  while (!poll_key().empty()) platform::sleep_ms(0);
  automatic_presentation.store(1);
  for (;;) {
    wait_for_keystroke(10);
    if (stop_flag.load() != 0) stop_script();
    if (!poll_key().empty()) break;
  }
  stop_request.store(1);
  stop_script();
}

}  // namespace voran

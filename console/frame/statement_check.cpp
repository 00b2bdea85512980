#include "console/frame/statement_check.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "console/frame/error_report.h"
#include "console/frame/main_thread_calls.h"
#include "console/frame/threads.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "platform/message_box.h"
#include "platform/sleep.h"
#include "platform/window_placement.h"

namespace voran {

namespace {

std::atomic<std::uint32_t> error_step{0};

}  // namespace

void statement_check(std::uint32_t step) {
  event_flag.store(0);
  while (pause_bits.load() != 0 || stop_flag.load() != 0) {
    if (stop_flag.load() != 0) stop_script();
    platform::sleep_ms(10);
  }
  if (error_pending()) {
    error_step.store(step);
    report_error(step);
  }
}

void report_error(std::uint32_t step) {
  const ErrorCode code = pending_error();
  const std::string title = error_report_title(code);
  const std::string text = error_report_text(step, code);
  if (is_report_critical(code)) {
    platform::message_box(title, text, platform::BoxButtons::ok, false);
    // Like every critical end: at once, without running the exit handlers
    // under the feet of the main thread, which is still presenting.
    std::_Exit(0);
  }
  switch (platform::message_box(title, text, platform::BoxButtons::yes_no, true)) {
    case platform::BoxResult::yes:
      if (fullscreen_state.load() != 0) {
        call_on_main_thread([] {
          platform::NativeWindow window;
          if (platform::sdl_native_window(window)) platform::show_maximised(window, true);
        });
      }
      clear_pending_error();
      return;
    case platform::BoxResult::no:
      end_program();
    default:
      // The box could not be shown: go on as after Yes.
      clear_pending_error();
      return;
  }
}

}  // namespace voran

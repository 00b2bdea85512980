// The window operations of the script: title, position, mouse pointer. Their
// SDL and window-system calls are made on the main thread.
#include "console/frame/window.h"

#include <SDL.h>

#include "console/frame/draw_text_screen.h"
#include "console/frame/main_thread_calls.h"
#include "console/frame/window_centring.h"
#include "console/runtime/error_codes.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/image.h"
#include "console/screen/screen.h"
#include "platform/sleep.h"
#include "platform/window_placement.h"

namespace voran {

void set_title(const std::string& title) {
  if (error_pending()) return;
  // c_str(): the title ends at the text's first zero byte.
  call_on_main_thread([&] { SDL_WM_SetCaption(title.c_str(), title.c_str()); });
}

void move_window(std::int32_t x, std::int32_t y, std::int32_t placement) {
  if (error_pending()) return;
  if (placement == 0 || placement == 3) {
    raise_error(error_code::illegal_function_call);
    return;
  }
  if (fullscreen_state.load() != 0) return;
  platform::NativeWindow window;
  bool known = false;
  if (!call_on_main_thread([&] { known = platform::sdl_native_window(window); }) || !known) return;
  // Gives the presenting cycles time to apply a new page size first.
  platform::sleep_ms(100);
  if ((placement & 2) != 0) {
    call_on_main_thread([&] { platform::move_window_to(window, x, y); });
    return;
  }
  platform::Rect outer, client;
  for (;;) {
    bool measured = false;
    if (!call_on_main_thread([&] {
          measured = platform::window_rect(window, outer) && platform::client_rect(window, client);
        }) ||
        !measured) {
      return;
    }
    if (outer.width() >= client.width() && outer.height() >= client.height()) break;
    // The window is between two sizes; once the process is ending, give up.
    if (stop_flag.load() != 0) return;
    platform::sleep_ms(1);
  }
  call_on_main_thread([&] {
    platform::Rect desktop;
    if (!platform::desktop_rect(window, desktop)) return;
    const Image* image = display_image();
    const CellSize content = image != nullptr ? image_content_size(*image) : CellSize{};
    const WindowPoint corner = centred_window_position(desktop, outer, client, content.width, content.height);
    platform::move_window_to(window, corner.x, corner.y);
  });
}

void hide_mouse_pointer() {
  pointer_managed.store(1);
  call_on_main_thread([] {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
  });
}

}  // namespace voran

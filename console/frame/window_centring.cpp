/*
 * Places a window so that content of the given size sits centred on the desktop.
 */
#include "console/frame/window_centring.h"

namespace voran {

WindowPoint centred_window_position(const platform::Rect& desktop, const platform::Rect& window,
                                    const platform::Rect& client, std::int32_t content_width,
                                    std::int32_t content_height) {
  const std::int32_t frame_width = window.width() - client.width();
  const std::int32_t frame_height = window.height() - client.height();
  const std::int32_t side = frame_width / 2;
  // Window 810 x 630, client 800 x 600: side 5, top 25; desktop 1920 x 1080 with content 640 x 480
  // gives (635, 275).
  const std::int32_t top = frame_height - side;
  return WindowPoint{desktop.width() / 2 - content_width / 2 - side,
                     desktop.height() / 2 - content_height / 2 - top};
}

}  // namespace voran

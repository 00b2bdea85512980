#include "console/frame/video.h"

#include <SDL.h>

#include <vector>

#include "console/frame/ime_overlay.h"
#include "platform/kept_events.h"

namespace voran {

namespace {

SDL_Surface* surface = nullptr;
std::int32_t mode_width = 0;
std::int32_t mode_height = 0;
bool mode_full_screen = false;
bool converting = false;
bool locked = false;
std::vector<std::uint32_t> conversion_buffer;
platform::NativeWindow handle;
bool handle_read = false;

bool has_page_layout(const SDL_Surface* s) {
  const SDL_PixelFormat* format = s->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
         format->Bmask == 0xFF;
}

}  // namespace

bool set_video_mode(std::int32_t width, std::int32_t height, bool full_screen) {
  // Setting a mode drops the window system's events that SDL has not read
  // yet (on X11 it syncs with discard): take them into SDL's own queue first,
  // and keep those that arrive during the change, so that keys typed and a
  // close asked for just then reach the next event pass.
  SDL_PumpEvents();
  platform::begin_keeping_window_events();
  SDL_Surface* next = SDL_SetVideoMode(width, height, 32, full_screen ? SDL_FULLSCREEN : 0);
  platform::end_keeping_window_events();
  if (next == nullptr) return false;
  surface = next;
  mode_width = width;
  mode_height = height;
  mode_full_screen = full_screen;
  if (!handle_read) {
    handle_read = true;
    platform::sdl_native_window(handle);
  }
  // The frame is drawn in 4-byte pixels; a surface of another depth is
  // always reached through the conversion buffer.
  converting = !has_page_layout(surface) || surface->format->BytesPerPixel != 4;
  if (converting) conversion_buffer.assign(std::size_t(width) * height, 0);
  return true;
}

std::int32_t video_width() { return mode_width; }
std::int32_t video_height() { return mode_height; }
bool video_full_screen() { return mode_full_screen; }

FrameTarget begin_frame() {
  if (surface == nullptr) return {};
  if (converting) {
    return FrameTarget{reinterpret_cast<std::uint8_t*>(conversion_buffer.data()), mode_width * 4, mode_width,
                       mode_height};
  }
  if (SDL_MUSTLOCK(surface)) {
    if (SDL_LockSurface(surface) != 0) return {};
    locked = true;
  }
  return FrameTarget{static_cast<std::uint8_t*>(surface->pixels), surface->pitch, mode_width, mode_height};
}

bool show_frame() {
  if (surface == nullptr) return false;
  if (converting && surface->format->BytesPerPixel == 4) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0) locked = true;
    if (!SDL_MUSTLOCK(surface) || locked) {
      const FrameTarget frame{reinterpret_cast<std::uint8_t*>(conversion_buffer.data()), mode_width * 4, mode_width,
                              mode_height};
      const SDL_PixelFormat* format = surface->format;
      convert_frame(frame, static_cast<std::uint8_t*>(surface->pixels), surface->pitch, format->Rmask,
                    format->Gmask, format->Bmask);
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  locked = false;
  const bool composition = present_input_method_overlay(surface);
  SDL_UpdateRect(surface, 0, 0, 0, 0);
  return composition;
}

void end_frame_unshown() {
  if (locked) SDL_UnlockSurface(surface);
  locked = false;
}

const platform::NativeWindow& window_handle() { return handle; }

void reset_video() {
  surface = nullptr;
  mode_width = mode_height = 0;
  mode_full_screen = false;
  converting = false;
  locked = false;
  conversion_buffer.clear();
  handle = platform::NativeWindow{};
  handle_read = false;
}

}  // namespace voran

#include "console/frame/window_icon.h"

#include <SDL.h>

namespace voran {

void set_window_icon() {
  SDL_RWops* stream = SDL_RWFromConstMem(window_icon_bitmap.data(), static_cast<int>(window_icon_bitmap.size()));
  if (stream == nullptr) return;
  SDL_Surface* icon = SDL_LoadBMP_RW(stream, 1);
  if (icon == nullptr) return;
  SDL_WM_SetIcon(icon, nullptr);
  // SDL keeps its own copy of the icon.
  SDL_FreeSurface(icon);
}

}  // namespace voran

// SDL key repeat follows the window: on while it has the input focus and is
// active (not minimised), off otherwise, so that a key held while the user
// switches away does not keep typing.
#include <SDL/SDL.h>

#include "console/input/keyboard.h"
#include "console/runtime/shared_words.h"

namespace voran {

void update_key_repeat() {
  Uint8 state = SDL_GetAppState();
  bool wanted = (state & SDL_APPINPUTFOCUS) != 0 && (state & SDL_APPACTIVE) != 0;
  if (wanted && key_repeat_on.load() == 0) {
    SDL_EnableKeyRepeat(500, 30);
    key_repeat_on.store(1);
  } else if (!wanted && key_repeat_on.load() != 0) {
    SDL_EnableKeyRepeat(0, 0);
    key_repeat_on.store(0);
  }
}

}  // namespace voran

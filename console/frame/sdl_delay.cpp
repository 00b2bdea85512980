// sdl_delay: the console's millisecond sleep, exported from the program under
// SDL's name.
//
// Needs: SDL (the declaration), platform/sleep.
#include <SDL.h>

#include "platform/sleep.h"

// The console's own sleep under SDL's name: the line editor and the other
// waits of the console call it. It has SDL's meaning (a plain sleep of that
// many milliseconds), so SDL's own calls, which it takes over, are served the
// same.
extern "C" void SDL_Delay(Uint32 milliseconds) { voran::platform::sleep_ms(milliseconds); }

// voran: the keratometry calculator's program entry. As the system's entry
// wrapper does, SDL starts with no subsystem (only the no-parachute flag)
// before the process frame takes over; the frame runs the calculator's script
// on its program thread and ends the process itself.
#include <SDL.h>

#include "calculator/script.h"
#include "console/frame/program.h"

int main(int argc, char** argv) {
  SDL_Init(SDL_INIT_NOPARACHUTE);
  return voran::process_main(argc, argv, voran::run_calculator_script);
}

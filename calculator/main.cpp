// voran: the keratometry calculator's program entry. As the system's entry
// wrapper does, SDL starts with no subsystem (only the no-parachute flag)
// before the process frame takes over; the frame runs the calculator's script
// on its program thread and ends the process itself.
#include <SDL.h>

#include "console/frame/program.h"

#if __has_include("calculator/script.h")
#include "calculator/script.h"
#define VORAN_ENTRY voran::run_calculator_script
#else
// The script has not landed yet: the frame starts, shows its start-up screen
// and ends at once.
namespace {
void script_not_in_place() { voran::end_program(); }
}  // namespace
#define VORAN_ENTRY script_not_in_place
#endif

int main(int argc, char** argv) {
  SDL_Init(SDL_INIT_NOPARACHUTE);
  return voran::process_main(argc, argv, VORAN_ENTRY);
}

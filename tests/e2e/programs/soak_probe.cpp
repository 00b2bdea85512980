// soak_probe [calculator options]: the calculator itself, with a listener on
// standard input. For each line it reads it prints one line on standard
// output: "images N fonts M", the image slots in use and the TrueType fonts
// open. The soak test asks between two cases, while the program thread waits
// for a key, so the tables are still.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "calculator/case_log.h"
#include "calculator/command_options.h"
#include "calculator/script.h"
#include "console/frame/startup.h"
#include "console/screen/font_table.h"
#include "console/screen/image_table.h"

namespace {

int images_in_use() {
  int used = 0;
  for (std::int32_t slot = 0;; ++slot) {
    const voran::Image* image = voran::image_in_slot(slot);
    if (image == nullptr) return used;
    if (image->in_use != 0) ++used;
  }
}

int fonts_open() {
  int open = 0;
  for (const voran::FontEntry& entry : voran::font_table)
    if (entry.renderer != nullptr) ++open;
  return open;
}

void answer_questions() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::printf("images %d fonts %d\n", images_in_use(), fonts_open());
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  voran::CalculatorOptions options;
  const int status = voran::parse_calculator_options(argc, argv, options, std::cout, std::cerr);
  if (status >= 0) return status;
  voran::set_case_log_path(options.case_log);
  std::thread(answer_questions).detach();
  SDL_Init(SDL_INIT_NOPARACHUTE);
  return voran::process_main(argc, argv, voran::run_calculator_script);
}

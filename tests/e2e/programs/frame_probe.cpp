// frame_probe: a small program on the console frame for the end-to-end tests
// and the idle measurement. Its arguments choose what its script does:
//
//   page FILE  waits for a key on the start-up text screen, then shows an
//              870 x 600 page of a known pattern titled "Frame Probe",
//              centred, without a pointer; writes the page to FILE (PPM) and
//              waits for keys: Esc ends the program
//   end        shows the page, then ends the program at once
//   error      raises error 258 ("Invalid handle") at step 35; prints
//              "continued" once the report returns, then ends the program
//   divide     divides an integer by zero
//   return     shows the page and returns from its entry (the closing
//              prompt then waits for a key)
//   spin       shows the page and waits for a key polling without sleeps
//
// Like the calculator's script it runs the statement check after a statement
// whenever the event flag is set.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "console/frame/command_line.h"
#include "console/frame/startup.h"
#include "console/frame/statement_check.h"
#include "console/frame/threads.h"
#include "console/frame/window.h"
#include "console/input/key_buffer.h"
#include "console/runtime/errors.h"
#include "console/runtime/shared_words.h"
#include "console/screen/image.h"
#include "console/screen/image_table.h"
#include "console/screen/screen.h"

namespace {

using namespace voran;

constexpr int page_width = 870;
constexpr int page_height = 600;

void check(std::uint32_t step) {
  if (event_flag.load() != 0) statement_check(step);
}

std::uint32_t pattern(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x * 7 + y * 3) & 255) << 16 |
         static_cast<std::uint32_t>((x ^ y) & 255) << 8 | static_cast<std::uint32_t>((y * 5 + x / 3) & 255);
}

void write_page(const Image& page, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", page.width, page.height);
  const std::uint32_t* pixels = page.pixels32();
  for (int i = 0; i < page.width * page.height; ++i) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(pixels[i] >> 16), static_cast<unsigned char>(pixels[i] >> 8),
                                  static_cast<unsigned char>(pixels[i])};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

// Polls for a key, 10 ms apart, running the statement check in between.
std::string wait_for_key(std::uint32_t step) {
  for (;;) {
    std::string key = poll_key();
    check(step);
    if (!key.empty()) return key;
    SDL_Delay(10);
  }
}

void show_page(const std::string& file) {
  const ImageHandle page = new_image(page_width, page_height, 32, 1);
  check(10);
  std::uint32_t* pixels = image_in_slot(-page)->pixels32();
  for (int y = 0; y < page_height; ++y) {
    for (int x = 0; x < page_width; ++x) pixels[y * page_width + x] = pattern(x, y);
  }
  if (!file.empty()) write_page(*image_in_slot(-page), file);
  set_title("Frame Probe");
  check(12);
  select_screen(page, 0, 0, 0, 0, 1);
  check(16);
  move_window(0, 0, 1);
  check(17);
  hide_mouse_pointer();
  check(18);
}

void probe_script() {
  const std::string arguments = command_line_text;
  const std::string scenario = arguments.substr(0, arguments.find(' '));
  const std::string file = arguments.find(' ') == std::string::npos ? "" : arguments.substr(arguments.find(' ') + 1);
  if (scenario == "page") {
    wait_for_key(5);
    show_page(file);
    for (;;) {
      if (wait_for_key(207) == "\x1b") end_program();
    }
  }
  if (scenario == "end") {
    show_page("");
    end_program();
  }
  if (scenario == "error") {
    show_page("");
    raise_error(258);
    raise_error(5);  // the first error of a statement is the one reported
    check(35);
    std::printf("continued\n");
    std::fflush(stdout);
    end_program();
  }
  if (scenario == "divide") {
    show_page("");
    // Both volatile: the compiler must emit the division itself (1 / x it
    // would turn into a comparison).
    volatile int numerator = 7;
    volatile int zero = 0;
    std::printf("%d\n", numerator / zero);
  }
  if (scenario == "return") {
    show_page("");
    return;
  }
  if (scenario == "spin") {
    show_page("");
    for (;;) {
      std::string key = poll_key();
      check(207);
      if (key == "\x1b") end_program();
    }
  }
  std::fprintf(stderr, "frame_probe: unknown scenario '%s'\n", scenario.c_str());
  end_program();
}

}  // namespace

int main(int argc, char** argv) {
  SDL_Init(SDL_INIT_NOPARACHUTE);
  return voran::process_main(argc, argv, probe_script);
}

// A program on the console frame that echoes the keystrokes it polls: each
// one as a line of its bytes in decimal ("52" for "4", "0 75" for Left),
// except F12, which prints flag byte 0x417 as "flags XX". It runs a statement
// check after every poll like a script; a check that finds the program paused
// prints "held" before it and "resumed" after it.
#include <cstdio>
#include <string>

#include "console/frame/startup.h"
#include "console/frame/statement_check.h"
#include "console/input/key_buffer.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"
#include "platform/sleep.h"

namespace {

void echo_keys() {
  std::printf("ready\n");
  std::fflush(stdout);
  for (std::uint32_t step = 1;; ++step) {
    std::string key = voran::poll_key();
    if (key == std::string{'\0', '\x86'}) {
      std::printf("flags %02X\n", voran::low_memory_byte(voran::keyboard_flags_1).load());
    } else if (!key.empty()) {
      for (std::size_t i = 0; i < key.size(); ++i) {
        std::printf(i == 0 ? "%d" : " %d", static_cast<unsigned char>(key[i]));
      }
      std::printf("\n");
    }
    std::fflush(stdout);
    voran::platform::sleep_ms(10);
    if (voran::event_flag.load() != 0) {
      // The keyboard sets the pause bit before the event flag.
      const bool paused = voran::pause_bits.load() != 0;
      if (paused) std::printf("held\n");
      std::fflush(stdout);
      voran::statement_check(step);
      if (paused) std::printf("resumed\n");
      std::fflush(stdout);
    }
  }
}

}  // namespace

int main(int argc, char** argv) { return voran::process_main(argc, argv, echo_keys); }

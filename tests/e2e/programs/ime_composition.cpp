// Shows an input-method composition on the console frame: the fake input
// context sends a composition ("ab" typed, "cd" being converted, the cursor at
// the end) as soon as the program thread runs. When the file named by the
// first argument appears, the composition is committed as the full-width
// digits 1 and 2 and ended; the characters that reach the KeyBuffer are
// written to the standard output, one a line.
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/frame/startup.h"
#include "console/frame/threads.h"
#include "console/input/key_buffer.h"
#include "console/runtime/shared_words.h"
#include "platform/ime_manager.h"
#include "platform/sleep.h"
#include "tests/support/fake_input_context.h"

namespace {

using namespace voran;

platform::FakeInputContext context;
std::string commit_trigger;

void wait_until_stopped() {
  while (stop_flag.load() == 0) platform::sleep_ms(10);
  stop_script();
}

void run() {
  context.set_composition(u"abcd", {0, 0, 1, 1}, {0, 2, 4}, 4);
  context.send(platform::wm_ime_startcomposition, 0, 0);
  context.send(platform::wm_ime_composition, 0,
               platform::gcs_compstr | platform::gcs_compattr | platform::gcs_compclause | platform::gcs_cursorpos);

  while (commit_trigger.empty() || !std::filesystem::exists(commit_trigger)) {
    if (stop_flag.load() != 0) stop_script();
    platform::sleep_ms(10);
  }
  context.set_result(u"\uFF11\uFF12");
  context.set_composition(u"", {}, {}, 0);
  context.send(platform::wm_ime_composition, 0, platform::gcs_resultstr | platform::gcs_compstr);
  context.send(platform::wm_ime_endcomposition, 0, 0);

  for (int received = 0; received < 2;) {
    if (stop_flag.load() != 0) stop_script();
    std::string key = poll_key();
    if (key.empty()) {
      platform::sleep_ms(10);
      continue;
    }
    std::printf("%s\n", key.c_str());
    std::fflush(stdout);
    ++received;
  }
  wait_until_stopped();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) commit_trigger = argv[1];
  platform::set_input_context(&context);
  return process_main(argc, argv, run);
}

// message_box_probe: shows one message box and prints the answer (ok, yes, no
// or failed) on standard output.
//
//   message_box_probe ok|yes_no TITLE TEXT [system_modal]
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/message_box.h"

int main(int argc, char** argv) {
  using voran::platform::BoxButtons;
  using voran::platform::BoxResult;
  if (argc < 4 || (std::strcmp(argv[1], "ok") != 0 && std::strcmp(argv[1], "yes_no") != 0)) {
    std::fprintf(stderr, "usage: message_box_probe ok|yes_no TITLE TEXT [system_modal]\n");
    return 2;
  }
  BoxButtons buttons = std::strcmp(argv[1], "ok") == 0 ? BoxButtons::ok : BoxButtons::yes_no;
  bool system_modal = argc > 4 && std::strcmp(argv[4], "system_modal") == 0;
  BoxResult result = voran::platform::message_box(argv[2], argv[3], buttons, system_modal);
  const char* name = result == BoxResult::ok    ? "ok"
                     : result == BoxResult::yes ? "yes"
                     : result == BoxResult::no  ? "no"
                                                : "failed";
  std::printf("%s\n", name);
  return 0;
}

#include "console/frame/critical_error_box.h"

#include "console/runtime/errors.h"
#include "platform/message_box.h"

namespace voran {

namespace {

void show_critical_error_box(const char* title, const char* text) {
  platform::message_box(title, text, platform::BoxButtons::ok, true);
}

}  // namespace

void install_critical_error_box() { set_critical_error_handler(show_critical_error_box); }

}  // namespace voran

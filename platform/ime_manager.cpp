#include "platform/ime_manager.h"

#include <atomic>

namespace voran::platform {

namespace {

// A desktop without an input method.
class NoInputContext final : public InputContext {
 public:
  std::int32_t composition_bytes(std::uint32_t, void*, std::uint32_t) override { return 0; }
  std::int32_t composition_units(std::uint32_t, void*, std::uint32_t) override { return 0; }
  bool open_status() override { return false; }
  bool next_message(WindowMessage&) override { return false; }
};

NoInputContext no_input_context;
std::atomic<InputContext*> installed{nullptr};
std::atomic<InputContext*> desktop{nullptr};

}  // namespace

InputContext& input_context() {
  InputContext* context = installed.load();
  if (context == nullptr) context = desktop.load();
  return context != nullptr ? *context : no_input_context;
}

void set_input_context(InputContext* context) { installed.store(context); }

void set_desktop_input_context(InputContext* context) { desktop.store(context); }

}  // namespace voran::platform

// Fuzzes the input-method side of the window: the input context's
// composition (any UTF-16 string, attribute bytes, clause boundaries and
// cursor) and committed text, the window messages an input method sends
// (start, change with any part flags, end, context, notifications), events
// posted straight to the library's queue with any string, cursor, clause
// position and length, and the main loop's event passes that draw a change
// into the overlay or type a committed text. The queue's count never goes
// below zero and matches what was posted and taken; the key buffer stays in
// its ring.
#include <SDL/SDL_ttf.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/frame/ime_messages.h"
#include "console/frame/ime_overlay.h"
#include "console/ime/input_method.h"
#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "platform/ime_manager.h"
#include "platform/keyboard_hook.h"
#include "tests/support/fake_input_context.h"

namespace {

namespace fs = std::filesystem;
using voran::platform::FakeInputContext;

FakeInputContext* context = nullptr;

std::u16string units(FuzzedDataProvider& input) {
  std::u16string text;
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 40);
  for (std::size_t i = 0; i < count && input.remaining_bytes() > 0; ++i) {
    // Mostly kana and ASCII, sometimes any unit (zero and lone surrogates too).
    switch (input.ConsumeIntegralInRange(0, 2)) {
      case 0: text += static_cast<char16_t>(input.ConsumeIntegralInRange(0x3041, 0x3096)); break;
      case 1: text += static_cast<char16_t>(input.ConsumeIntegralInRange(0x20, 0x7E)); break;
      default: text += static_cast<char16_t>(input.ConsumeIntegral<std::uint16_t>()); break;
    }
  }
  return text;
}

std::int32_t small_or_any(FuzzedDataProvider& input) {
  return input.ConsumeBool() ? input.ConsumeIntegralInRange(-3, 50) : input.ConsumeIntegral<std::int32_t>();
}

void check_ring() {
  for (std::size_t word : {voran::key_buffer_head, voran::key_buffer_tail}) {
    const int offset = voran::low_memory[word];
    if (offset < 30 || offset > 60 || offset % 2 != 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A Windows folder of our own with a composition font in it, so that
  // changes are drawn.
  static std::string folder;
  char pattern[] = "/tmp/voran_ime_fuzz_XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  folder = pattern;
  fs::create_directories(fs::path(folder) / "fonts");
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fs::path(folder) / "fonts" / "cyberbit.ttf");
  setenv("WinDir", folder.c_str(), 1);
  std::atexit([] { fs::remove_all(folder); });

  if (TTF_Init() != 0) std::abort();
  voran::reset_keyboard_state();
  voran::install_keyboard_hook();  // no window: messages arrive only through dispatch
  voran::reset_key_buffer();
  static FakeInputContext fake;
  context = &fake;
  voran::platform::set_input_context(context);
  voran::start_input_method();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Each input starts from the same state, so that a failing input fails
  // again when run alone: no messages left from the last input, an empty
  // closed context, a valid input method and an empty queue.
  voran::deliver_input_method_messages();
  context->set_composition({}, {}, {}, 0);
  context->set_result({});
  context->set_open(false);
  InputMethod_Validate();
  InputMethod_Reset();
  voran::composition_state.store(0);
  voran::reset_key_buffer();
  std::int32_t expected = 0;
  const std::uint16_t* const null_string = nullptr;

  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0: {
        std::u16string text = units(input);
        std::vector<std::uint8_t> attributes =
            input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 40));
        for (auto& a : attributes) a %= 5;
        std::vector<std::uint32_t> clauses;
        const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 8);
        for (std::size_t i = 0; i < count; ++i)
          clauses.push_back(input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint32_t>(0, 45)
                                                : input.ConsumeIntegral<std::uint32_t>());
        context->set_composition(text, attributes, clauses, small_or_any(input));
        break;
      }
      case 1:
        context->set_result(units(input));
        break;
      case 2:
        context->set_open(input.ConsumeBool());
        break;
      case 3: {
        const std::uint32_t messages[] = {voran::platform::wm_ime_startcomposition,
                                          voran::platform::wm_ime_endcomposition,
                                          voran::platform::wm_ime_composition,
                                          voran::platform::wm_ime_setcontext,
                                          voran::platform::wm_ime_notify,
                                          voran::platform::wm_char};
        const std::uint32_t message = messages[input.ConsumeIntegralInRange(0, 5)];
        const std::uint64_t wparam = input.ConsumeIntegralInRange<std::uint64_t>(0, 10);
        const std::int64_t lparam = input.ConsumeBool() ? 0x08B8 : input.ConsumeIntegral<std::int64_t>();
        context->send(message, wparam, lparam);
        break;
      }
      case 4: {
        const std::int32_t before = InputMethod_GetEventNumber();
        voran::deliver_input_method_messages();
        if (InputMethod_GetEventNumber() < before) std::abort();
        expected = InputMethod_GetEventNumber();
        break;
      }
      case 5: {
        const std::int32_t message = input.ConsumeIntegralInRange(-1, 5);
        const std::u16string text = units(input);
        const bool with_text = input.ConsumeIntegralInRange(0, 7) != 0;
        const std::uint16_t* string = with_text ? reinterpret_cast<const std::uint16_t*>(text.c_str()) : null_string;
        const std::int32_t cursor = small_or_any(input);
        const std::int32_t position = small_or_any(input);
        const std::int32_t length = small_or_any(input);
        if (InputMethod_PostEvent(message, string, cursor, position, length) == INPUT_METHOD_SUCCESS) ++expected;
        break;
      }
      case 6: {
        // A pass delivers the context's messages first, then takes one event.
        voran::input_method_event_pass();
        expected = InputMethod_GetEventNumber();
        break;
      }
      default:
        if (input.ConsumeBool()) InputMethod_Invalidate(); else InputMethod_Validate();
        break;
    }
    if (InputMethod_GetEventNumber() != expected || expected < 0) std::abort();
    check_ring();
  }
  // Drain what is left, as the main loop would: once the context's messages
  // are delivered, each pass takes exactly one event.
  voran::deliver_input_method_messages();
  for (std::int32_t left = InputMethod_GetEventNumber(); left > 0; --left) voran::input_method_event_pass();
  if (InputMethod_GetEventNumber() != 0) std::abort();
  check_ring();
  return 0;
}

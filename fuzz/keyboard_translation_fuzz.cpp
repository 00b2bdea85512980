// Fuzzes the keyboard translation with what a window delivers: key-down
// events with any SDL key symbol and Unicode character, key-ups, the
// window's own key, character and dead-character messages, and characters
// typed by an input method, with the program thread taking keystrokes now
// and then. Each input starts from the start state. After every event the
// key buffer's head and tail stay on slot offsets 30 to 60.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/input/key_buffer.h"
#include "console/input/keyboard.h"
#include "console/runtime/low_memory.h"
#include "console/runtime/shared_words.h"
#include "platform/keyboard_hook.h"

namespace {

void check_buffer() {
  for (std::size_t word : {voran::key_buffer_head, voran::key_buffer_tail}) {
    const int offset = voran::low_memory[word];
    if (offset < 30 || offset > 60 || offset % 2 != 0 || voran::low_memory[word + 1] != 0) std::abort();
  }
}

// A key code: a character code, a symbol code, or anything.
voran::KeyCode key_code(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: return input.ConsumeIntegral<std::uint8_t>();
    case 1: return voran::key_code::symbol_base + input.ConsumeIntegralInRange<voran::KeyCode>(0, 400);
    default: return input.ConsumeIntegral<voran::KeyCode>();
  }
}

// What the consumer does, without the processor yield of its polling: moves
// the head one slot on.
void take_keystroke() {
  const int head = voran::low_memory[voran::key_buffer_head];
  if (head == voran::low_memory[voran::key_buffer_tail]) return;
  voran::low_memory[voran::key_buffer_head] = static_cast<std::uint8_t>(head == 60 ? 30 : head + 2);
}

void reset() {
  voran::reset_keyboard_state();
  voran::reset_key_buffer();
  voran::stop_request = 0;
  voran::pause_bits = 0;
  voran::event_flag = 0;
  voran::fullscreen_toggle_count = 0;
  voran::key_pressed = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  voran::install_keyboard_hook();  // no window: only dispatched messages reach it
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  reset();
  std::vector<std::uint32_t> down;  // symbols that went down, for the closing key-ups
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0: {
        // Mostly the symbols SDL 1.2 has (0 to 322), sometimes any.
        const std::uint32_t symbol =
            input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint32_t>(0, 322) : input.ConsumeIntegral<std::uint32_t>();
        voran::on_key_down_event(symbol, input.ConsumeIntegral<std::uint16_t>());
        down.push_back(symbol);
        break;
      }
      case 1: {
        const std::uint32_t symbol = down.empty() || input.ConsumeBool()
                                         ? input.ConsumeIntegralInRange<std::uint32_t>(0, 322)
                                         : down[input.ConsumeIntegralInRange<std::size_t>(0, down.size() - 1)];
        voran::on_key_up_event(symbol);
        break;
      }
      case 2: {
        voran::platform::WindowMessage message;
        const std::uint32_t kinds[] = {voran::platform::wm_keydown, voran::platform::wm_keyup,
                                       voran::platform::wm_char, voran::platform::wm_deadchar};
        message.message = kinds[input.ConsumeIntegralInRange(0, 3)];
        message.w_param = input.ConsumeIntegralInRange<std::uint64_t>(0, 0x2FFFF);
        message.l_param = input.ConsumeIntegral<std::int32_t>();
        message.character = input.ConsumeIntegralInRange<std::uint32_t>(0, 0x2FFFF);
        message.dead_key = input.ConsumeBool();
        voran::platform::dispatch_window_message(message);
        break;
      }
      case 3: {
        const std::uint32_t unicode = input.ConsumeIntegral<std::uint32_t>();
        voran::key_down_unicode(unicode);
        voran::key_up_unicode(unicode);
        break;
      }
      case 4:
        voran::key_down(key_code(input));
        break;
      default:
        voran::key_up(key_code(input));
        break;
    }
    check_buffer();
    // The program thread takes keystrokes now and then.
    if (input.ConsumeBool()) take_keystroke();
  }
  for (auto it = down.rbegin(); it != down.rend(); ++it) voran::on_key_up_event(*it);
  check_buffer();
  reset();
  return 0;
}

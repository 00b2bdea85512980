/*
 * Handles the input-method window messages for the console. Composition start and end set
 * composition_state to 1 and 2. Composition updates are read from the input context and posted as
 * result or change events, and set-context and notify messages are filtered.
 * install_input_method_messages registers hook_extension, which passes each message to
 * handle_input_method_message, and deliver_input_method_messages dispatches the messages the input
 * context has queued. The handler returns true for the messages it handles in full.
 */
#include "console/frame/ime_messages.h"

#include <cstdint>
#include <new>
#include <vector>

#include "console/ime/input_method.h"
#include "console/input/keyboard.h"
#include "platform/ime_manager.h"
#include "platform/keyboard_hook.h"

namespace voran {

namespace {

using platform::InputContext;

// Bits of a WM_IME_SETCONTEXT lparam that ask for the input method's own
// composition, guideline and candidate windows are cleared.
constexpr std::int64_t setcontext_keep = 0x3FFFFFF0;

// One part of the composition in UTF-16 units, zero-terminated; false when
// no memory could be had for it. A part the context cannot give reads empty.
bool read_units(InputContext& context, std::uint32_t index, std::vector<std::uint16_t>& text) {
  // A query with a null buffer gives the size in bytes, halved to UTF-16 units; a negative size
  // reads as empty.
  std::int32_t bytes = context.composition_units(index, nullptr, 0);
  std::size_t units = bytes > 0 ? static_cast<std::size_t>(bytes) / 2 : 0;
  try {
    // One extra unit, so even an empty part is zero-terminated.
    text.assign(units + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (units > 0) {
    std::int32_t got = context.composition_units(index, text.data(), static_cast<std::uint32_t>(units * 2));
    // The text is cut to what the second read actually returned and then terminated again.
    text.resize(got > 0 ? static_cast<std::size_t>(got) / 2 : 0);
    text.push_back(0);
  }
  return true;
}

// A part made of fixed-size items (attribute bytes, clause offsets).
template <typename Item>
bool read_items(InputContext& context, std::uint32_t index, std::vector<Item>& items) {
  std::int32_t bytes = context.composition_units(index, nullptr, 0);
  // Trailing bytes that do not fill a whole item are dropped by the division.
  std::size_t count = bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(Item) : 0;
  try {
    items.assign(count, Item{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (count > 0) {
    std::int32_t got = context.composition_units(index, items.data(), static_cast<std::uint32_t>(count * sizeof(Item)));
    items.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(Item) : 0);
  }
  return true;
}

void on_composition(std::uint32_t flags) {
  InputContext& context = platform::input_context();
  // The committed result is posted before the composition change, so it arrives first.
  if ((flags & platform::gcs_resultstr) != 0) {
    std::vector<std::uint16_t> result;
    if (read_units(context, platform::gcs_resultstr, result)) {
      InputMethod_PostEvent(INPUT_METHOD_MESSAGE_RESULT, result.data(), 0, 0, 0);
    }
  }
  const bool with_clauses = (flags & platform::gcs_compattr) != 0 && (flags & platform::gcs_compclause) != 0;
  // Nothing more is done unless the message carries the composition string, or both the attributes
  // and the clauses.
  if ((flags & platform::gcs_compstr) == 0 && !with_clauses) return;

  std::vector<std::uint16_t> text;
  if (!read_units(context, platform::gcs_compstr, text)) return;
  // The cursor query returns the position itself; values below 1 become 0.
  std::int32_t cursor = context.composition_units(platform::gcs_cursorpos, nullptr, 0);
  if (cursor < 1) cursor = 0;

  // The target clause: the first clause whose first unit is a conversion target.
  std::int64_t position = 0;
  std::int64_t length = 0;
  if (with_clauses) {
    std::vector<std::uint8_t> attributes;
    std::vector<std::uint32_t> clauses;
    if (!read_items(context, platform::gcs_compattr, attributes)) return;
    if (!read_items(context, platform::gcs_compclause, clauses)) return;
    // The clause list holds each clause's start and then the final end, so entry i + 1 closes
    // clause i: with {0, 3, 5}, clause 1 starts at 3 with length 2.
    for (std::size_t i = 0; i + 1 < clauses.size(); ++i) {
      std::uint32_t start = clauses[i];
      // A clause start beyond the attribute list is skipped.
      if (start >= attributes.size()) continue;
      std::uint8_t attribute = attributes[start];
      if (attribute == platform::attr_target_converted || attribute == platform::attr_target_not_converted) {
        position = start;
        length = static_cast<std::int64_t>(clauses[i + 1]) - start;
        break;
      }
    }
    // With no target clause found, position and length both stay 0.
    if (position < 1) position = 0;
    if (length < 1) length = 0;
  }
  InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, text.data(), cursor, static_cast<std::int32_t>(position),
                        static_cast<std::int32_t>(length));
}

bool hook_extension(platform::WindowMessage& message) {
  return handle_input_method_message(message.message, message.w_param, message.l_param);
}

}  // namespace

bool handle_input_method_message(std::uint32_t message, std::uint64_t wparam, std::int64_t& lparam) {
  // While the input method is not valid, every message goes unhandled.
  if (!input_method_valid()) return false;
  switch (message) {
    case platform::wm_ime_startcomposition:
      composition_state.store(1);
      return true;
    case platform::wm_ime_endcomposition: {
      // A zero-byte result string means nothing was committed.
      if (platform::input_context().composition_bytes(platform::gcs_resultstr, nullptr, 0) == 0) {
        // Nothing was committed: an empty change clears the display.
        static const std::uint16_t empty[1] = {0};
        InputMethod_PostEvent(INPUT_METHOD_MESSAGE_CHANGE, empty, 0, 0, 0);
      }
      composition_state.store(2);
      return true;
    }
    case platform::wm_ime_composition:
      on_composition(static_cast<std::uint32_t>(lparam));
      return true;
    case platform::wm_ime_setcontext:
      // Only the bits in the mask are kept; returning false lets the message go on with the
      // changed lparam.
      lparam &= setcontext_keep;
      return false;
    case platform::wm_ime_notify:
      if (wparam >= 1 && wparam <= 5) return true;  // status and candidate windows
      // Open-status changes are posted as on or off events, and the message still goes on.
      if (wparam == platform::imn_setopenstatus) {
        InputMethod_PostEvent(platform::input_context().open_status() ? INPUT_METHOD_MESSAGE_ON : INPUT_METHOD_MESSAGE_OFF,
                              nullptr, 0, 0, 0);
      }
      return false;
    default:
      return false;
  }
}

// From here on, hooked window messages reach handle_input_method_message.
void install_input_method_messages() { set_input_method_message_handler(hook_extension); }

// Dispatches messages until the input context reports no more.
void deliver_input_method_messages() {
  platform::WindowMessage message;
  while (platform::input_context().next_message(message)) platform::dispatch_window_message(message);
}

}  // namespace voran

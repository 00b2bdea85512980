// ime_manager: the window's input context as the input-method manager shows
// it: the committed text, the composition string with its attributes, clause
// boundaries and cursor, and the open status; plus the input method's window
// messages that wait to be handed to the window's procedure.
//
// Without an installed context the desktop's own serves: the X input method
// that XMODIFIERS names, when its server runs (platform/x11/x11_ime_manager),
// else a context that holds no composition, is closed and sends nothing.
// Tests install a context that holds a composition of their choosing.
//
// Needs: keyboard_hook (window messages).
#pragma once

#include <cstdint>

#include "platform/keyboard_hook.h"

namespace voran::platform {

// Parts of a composition, as indices of the reads below and as the flags of
// the composition message.
inline constexpr std::uint32_t gcs_compstr = 0x0008;     // composition string
inline constexpr std::uint32_t gcs_compattr = 0x0010;    // one attribute byte per unit
inline constexpr std::uint32_t gcs_compclause = 0x0020;  // clause boundaries, 32-bit unit offsets
inline constexpr std::uint32_t gcs_cursorpos = 0x0080;   // cursor, returned as the result
inline constexpr std::uint32_t gcs_resultstr = 0x0800;   // committed text

// Attributes of a composition unit.
inline constexpr std::uint8_t attr_input = 0;
inline constexpr std::uint8_t attr_target_converted = 1;
inline constexpr std::uint8_t attr_converted = 2;
inline constexpr std::uint8_t attr_target_not_converted = 3;

// The wm_ime_notify notification that the input method was switched on or off.
inline constexpr std::uint64_t imn_setopenstatus = 0x0008;

// Result of a read that finds nothing to read.
inline constexpr std::int32_t ime_no_data = -1;

class InputContext {
 public:
  virtual ~InputContext() = default;

  // One part of the composition (a gcs_ index). With bytes 0 the result is
  // the size in bytes the part needs; otherwise at most that many bytes are
  // copied to buffer and the count copied is the result. Texts carry no
  // terminating zero. gcs_cursorpos returns the cursor and copies nothing.
  // The byte form gives texts in the desktop's multibyte encoding; the
  // unit form in UTF-16 units.
  virtual std::int32_t composition_bytes(std::uint32_t index, void* buffer, std::uint32_t bytes) = 0;
  virtual std::int32_t composition_units(std::uint32_t index, void* buffer, std::uint32_t bytes) = 0;

  // True while the input method is switched on.
  virtual bool open_status() = 0;

  // Takes the oldest window message the input method sent; false when none.
  virtual bool next_message(WindowMessage& message) = 0;
};

// The window's input context: the installed one, else the default.
InputContext& input_context();

// Installs a context (not owned); nullptr brings the default back.
void set_input_context(InputContext* context);

// The desktop's context (not owned), the default while none is installed;
// nullptr: a desktop without an input method.
void set_desktop_input_context(InputContext* context);

// Start-up, before SDL opens its display: opens the desktop's input method if
// one is served. X11: the server that XMODIFIERS names, in the user's locale;
// SDL is then kept from opening it too. Nothing happens without one.
void open_desktop_input_method();

}  // namespace voran::platform

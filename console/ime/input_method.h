// input_method: the input-method composition library. It turns the window's
// input-method messages into a first-in, first-out queue of composition
// events that the main loop consumes one at a time, and it can run a backend
// described by a bootstrap record. Shared library of its own (voran_ime) so
// that other programs can load it; it needs only SDL.
//
// Every function returns 0 on success or a result code, and sets the error
// text through SDL_SetError where one is listed. Texts are zero-terminated
// UTF-16 (std::uint16_t units). Not thread-safe: the queue is filled and
// emptied on the main thread.
//
// Needs: SDL (the composition events' surface, ticks).
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define VORAN_IME_EXPORT __attribute__((visibility("default")))
#else
#define VORAN_IME_EXPORT
#endif

extern "C" {

// Event messages.
enum {
  INPUT_METHOD_MESSAGE_ON = 0,      // the input method was switched on
  INPUT_METHOD_MESSAGE_CHANGE = 1,  // the composition changed: string, cursor, target clause
  INPUT_METHOD_MESSAGE_RESULT = 2,  // a text was committed: string
  INPUT_METHOD_MESSAGE_OFF = 3,     // the input method was switched off
  INPUT_METHOD_MESSAGE_CHAR = 4,    // a character
};

// Result codes.
enum {
  INPUT_METHOD_SUCCESS = 0,
  INPUT_METHOD_ALREADY_INITED = 1,
  INPUT_METHOD_OUT_OF_MEMORY = 2,
  INPUT_METHOD_NULL_STRING = 3,
  INPUT_METHOD_UNKNOWN_MESSAGE = 4,
  INPUT_METHOD_MESSAGE_NOT_FOUND = 5,
  INPUT_METHOD_NO_INIT = 6,
  INPUT_METHOD_ALREADY_VALID = 8,
  INPUT_METHOD_ALREADY_INVALID = 9,
  INPUT_METHOD_INVALID_BOOTSTRAP = 11,
};

// A backend: 540 bytes whose first seven words are its entry points; the
// rest belongs to the backend. Packed to 4 bytes so that the record keeps its
// size on 64-bit machines.
#pragma pack(push, 4)
struct InputMethod_Bootstrap {
  std::int32_t (*available)();
  std::int32_t (*init)();
  void (*quit)();
  std::int32_t (*reset)();
  std::int32_t (*validate)();
  std::int32_t (*invalidate)();
  const std::uint16_t* (*name)();
  std::uint8_t backend_data[540 - 7 * sizeof(void*)];
};
#pragma pack(pop)
static_assert(sizeof(InputMethod_Bootstrap) == 540, "a bootstrap record is 540 bytes");

VORAN_IME_EXPORT std::int32_t InputMethod_Init();
VORAN_IME_EXPORT std::int32_t InputMethod_InitFromOther(InputMethod_Bootstrap bootstrap);
VORAN_IME_EXPORT void InputMethod_Quit();
VORAN_IME_EXPORT std::int32_t InputMethod_Reset();
VORAN_IME_EXPORT std::int32_t InputMethod_Validate();
VORAN_IME_EXPORT std::int32_t InputMethod_Invalidate();

VORAN_IME_EXPORT std::int32_t InputMethod_PostEvent(std::int32_t message, const std::uint16_t* string,
                                                    std::int32_t cursor, std::int32_t position,
                                                    std::int32_t length);
VORAN_IME_EXPORT std::int32_t InputMethod_GetEventNumber();
VORAN_IME_EXPORT void InputMethod_MoveNextEvent();
VORAN_IME_EXPORT std::int32_t InputMethod_GetCurrentMessage();
VORAN_IME_EXPORT const std::uint16_t* InputMethod_GetCurrentEditingString();
VORAN_IME_EXPORT std::uint16_t InputMethod_GetCurrentChar();
VORAN_IME_EXPORT std::int32_t InputMethod_GetCurrentCursorPosition();
VORAN_IME_EXPORT std::int32_t InputMethod_GetCurrentCompositionPosition();
VORAN_IME_EXPORT std::int32_t InputMethod_GetCurrentCompositionLength();
VORAN_IME_EXPORT const std::uint16_t* InputMethod_GetInputMethodName();

}  // extern "C"

namespace voran {

// True while the library is initialised and valid: the window-message side
// posts events only then.
VORAN_IME_EXPORT bool input_method_valid();

}  // namespace voran

// The input-method library: its state, the backend calls and the event queue.
#include "console/ime/input_method.h"

#include <SDL/SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

// One queued event; the fields keep the order of the exported record.
struct Event {
  // Only ON, OFF, CHANGE or RESULT, because PostEvent turns away every other value.
  std::int32_t message;
  std::uint16_t* editing_string;  // owned copy, or null
  // Set only for CHANGE events; otherwise zero, like the two composition fields.
  std::int32_t cursor_position;
  // Link toward the newer event; null at the tail.
  Event* next;
  std::int32_t composition_position;
  std::int32_t composition_length;
  std::uint16_t character;
};

// Backends tried in order by InputMethod_Init. The window's own input-method
// manager is driven by the keyboard message hook, not through a backend, so
// the list is empty.
const InputMethod_Bootstrap* const backend_list[] = {nullptr};

// The library's single state. The queue keeps first and last both null exactly when length is 0;
// backend_owned marks a backend that is a heap copy Quit must free.
struct State {
  bool initialised = false;
  bool valid = false;
  const InputMethod_Bootstrap* backend = nullptr;
  bool backend_owned = false;
  Event* first = nullptr;
  Event* last = nullptr;
  std::int32_t length = 0;
  // SDL's Unicode translation setting from before init, put back on Quit or a failed init.
  int saved_unicode = 0;
};

State state;

void free_event(Event* event) {
  std::free(event->editing_string);
  std::free(event);
}

void clear_queue() {
  Event* event = state.first;
  while (event != nullptr) {
    Event* next = event->next;
    free_event(event);
    event = next;
  }
  state.first = nullptr;
  state.last = nullptr;
  state.length = 0;
}

// Owned copy of a zero-terminated UTF-16 text, terminator included.
std::uint16_t* copy_text(const std::uint16_t* text) {
  // Counts units up to the terminator: "ab" gives 2, so 6 bytes are copied.
  std::size_t units = 0;
  while (text[units] != 0) ++units;
  auto* copy = static_cast<std::uint16_t*>(std::malloc((units + 1) * sizeof(std::uint16_t)));
  if (copy != nullptr) std::memcpy(copy, text, (units + 1) * sizeof(std::uint16_t));
  return copy;
}

// A record from another program may leave entry points empty; an empty one
// does nothing and reports success rather than jumping to address 0.
std::int32_t call_entry(std::int32_t (*entry)()) { return entry != nullptr ? entry() : 0; }

void call_quit(const InputMethod_Bootstrap* backend) {
  if (backend->quit != nullptr) backend->quit();
}

}  // namespace

extern "C" {

// Returns 1 without an error text, unlike InitFromOther. The backend list holds only a null entry,
// so the library starts without a backend.
std::int32_t InputMethod_Init() {
  if (state.initialised) return INPUT_METHOD_ALREADY_INITED;
  state.backend = nullptr;
  for (const InputMethod_Bootstrap* candidate : backend_list) {
    if (candidate != nullptr && candidate->available != nullptr && candidate->available() != 0) {
      state.backend = candidate;
      break;
    }
  }
  // Passing -1 reads the setting without changing it, so it is saved before translation is forced
  // on.
  state.saved_unicode = SDL_EnableUNICODE(-1);
  SDL_EnableUNICODE(1);
  if (state.backend != nullptr) {
    std::int32_t result = call_entry(state.backend->init);
    // A failed backend init is undone by its quit and Unicode is restored; the backend's code is
    // returned with the library still uninitialised.
    if (result != 0) {
      call_quit(state.backend);
      state.backend = nullptr;
      SDL_EnableUNICODE(state.saved_unicode);
      return result;
    }
  }
  state.backend_owned = false;
  // Events left from before are dropped, and validity starts on.
  clear_queue();
  state.valid = true;
  state.initialised = true;
  return INPUT_METHOD_SUCCESS;
}

std::int32_t InputMethod_InitFromOther(InputMethod_Bootstrap bootstrap) {
  if (state.initialised) {
    SDL_SetError("Input method is already inited");
    return INPUT_METHOD_ALREADY_INITED;
  }
  // A record without an availability entry, or one reporting 0, is refused before anything
  // changes.
  if (bootstrap.available == nullptr || bootstrap.available() == 0) {
    SDL_SetError("Bootstrap is invalid");
    return INPUT_METHOD_INVALID_BOOTSTRAP;
  }
  state.saved_unicode = SDL_EnableUNICODE(-1);
  SDL_EnableUNICODE(1);
  std::int32_t result = call_entry(bootstrap.init);
  if (result != 0) {
    SDL_EnableUNICODE(state.saved_unicode);
    return result;
  }
  // The record arrived by value, so a heap copy is kept for later calls; Quit frees it.
  auto* copy = static_cast<InputMethod_Bootstrap*>(std::malloc(sizeof(InputMethod_Bootstrap)));
  if (copy == nullptr) {
    // Undo the backend's init before reporting the failure.
    call_quit(&bootstrap);
    SDL_EnableUNICODE(state.saved_unicode);
    SDL_SetError("Allocate memory failed");
    return INPUT_METHOD_OUT_OF_MEMORY;
  }
  std::memcpy(copy, &bootstrap, sizeof(InputMethod_Bootstrap));
  state.backend = copy;
  state.backend_owned = true;
  clear_queue();
  state.valid = true;
  state.initialised = true;
  return INPUT_METHOD_SUCCESS;
}

// Has no initialisation guard. valid is left as it is, but input_method_valid also checks
// initialised, so it reads false afterwards.
void InputMethod_Quit() {
  if (state.backend != nullptr) {
    call_quit(state.backend);
    if (state.backend_owned) std::free(const_cast<InputMethod_Bootstrap*>(state.backend));
    state.backend = nullptr;
  }
  clear_queue();
  state.backend_owned = false;
  state.initialised = false;
  SDL_EnableUNICODE(state.saved_unicode);
}

// Empties the queue even without a backend, and then returns 0.
std::int32_t InputMethod_Reset() {
  clear_queue();
  return state.backend != nullptr ? call_entry(state.backend->reset) : 0;
}

// Needs a backend, so after Init found none this returns 6 although the library is initialised.
// Validity changes only when the backend's entry reports 0.
std::int32_t InputMethod_Validate() {
  if (state.backend == nullptr) {
    SDL_SetError("Input method is no init");
    return INPUT_METHOD_NO_INIT;
  }
  if (state.valid) return INPUT_METHOD_ALREADY_VALID;
  std::int32_t result = call_entry(state.backend->validate);
  if (result == 0) state.valid = true;
  return result;
}

// Mirror of Validate: 9 when already invalid.
std::int32_t InputMethod_Invalidate() {
  if (state.backend == nullptr) {
    SDL_SetError("Input method is no init");
    return INPUT_METHOD_NO_INIT;
  }
  if (!state.valid) return INPUT_METHOD_ALREADY_INVALID;
  std::int32_t result = call_entry(state.backend->invalidate);
  if (result == 0) state.valid = false;
  return result;
}

// Does not check initialisation. CHANGE and RESULT need a text, copied here; only CHANGE keeps
// cursor, position and length. Any other message, CHAR included, returns 4.
std::int32_t InputMethod_PostEvent(std::int32_t message, const std::uint16_t* string, std::int32_t cursor,
                                   std::int32_t position, std::int32_t length) {
  auto* event = static_cast<Event*>(std::malloc(sizeof(Event)));
  if (event == nullptr) {
    SDL_SetError("Allocate memory failed");
    return INPUT_METHOD_OUT_OF_MEMORY;
  }
  *event = Event{message, nullptr, 0, nullptr, 0, 0, 0};
  switch (message) {
    case INPUT_METHOD_MESSAGE_ON:
    case INPUT_METHOD_MESSAGE_OFF:
      break;
    case INPUT_METHOD_MESSAGE_CHANGE:
    case INPUT_METHOD_MESSAGE_RESULT:
      if (string == nullptr) {
        std::free(event);
        SDL_SetError(message == INPUT_METHOD_MESSAGE_CHANGE
                         ? "post INPUT_METHOD_MESSAGE_CHANGE: Editing string is NULL"
                         : "post INPUT_METHOD_MESSAGE_RESULT: Editing string is NULL");
        return INPUT_METHOD_NULL_STRING;
      }
      event->editing_string = copy_text(string);
      if (event->editing_string == nullptr) {
        std::free(event);
        SDL_SetError("Allocate memory failed");
        return INPUT_METHOD_OUT_OF_MEMORY;
      }
      if (message == INPUT_METHOD_MESSAGE_CHANGE) {
        event->cursor_position = cursor;
        event->composition_position = position;
        event->composition_length = length;
      }
      break;
    default:
      std::free(event);
      SDL_SetError("post message: unknown message");
      return INPUT_METHOD_UNKNOWN_MESSAGE;
  }
  // An empty queue has last null, so the new event becomes both ends.
  if (state.last == nullptr) {
    state.first = event;
  } else {
    state.last->next = event;
  }
  state.last = event;
  ++state.length;
  return INPUT_METHOD_SUCCESS;
}

std::int32_t InputMethod_GetEventNumber() { return state.length; }

// Frees the head, so any text pointer taken for it ends here; an empty queue is left alone.
void InputMethod_MoveNextEvent() {
  Event* event = state.first;
  if (event == nullptr) return;
  state.first = event->next;
  if (state.first == nullptr) state.last = nullptr;
  --state.length;
  free_event(event);
}

// Code 5 lies outside the message values 0 to 4, so an empty queue can be told apart.
std::int32_t InputMethod_GetCurrentMessage() {
  if (state.first == nullptr) {
    SDL_SetError("Message is not found");
    return INPUT_METHOD_MESSAGE_NOT_FOUND;
  }
  return state.first->message;
}

// Null when the queue is empty or the head is ON or OFF; the text stays owned by the queue.
const std::uint16_t* InputMethod_GetCurrentEditingString() {
  return state.first != nullptr ? state.first->editing_string : nullptr;
}

std::uint16_t InputMethod_GetCurrentChar() { return state.first != nullptr ? state.first->character : 0; }

std::int32_t InputMethod_GetCurrentCursorPosition() {
  return state.first != nullptr ? state.first->cursor_position : 0;
}

std::int32_t InputMethod_GetCurrentCompositionPosition() {
  return state.first != nullptr ? state.first->composition_position : 0;
}

std::int32_t InputMethod_GetCurrentCompositionLength() {
  return state.first != nullptr ? state.first->composition_length : 0;
}

// The text comes from the backend.
const std::uint16_t* InputMethod_GetInputMethodName() {
  if (state.backend == nullptr || state.backend->name == nullptr) return nullptr;
  return state.backend->name();
}

}  // extern "C"

namespace voran {

bool input_method_valid() { return state.initialised && state.valid; }

}  // namespace voran

// ime_trace: a record of what the desktop's input method sent, for finding
// faults in the field and for the end-to-end tests, which learn an engine's
// choices from it instead of assuming them. VORAN_IME_TRACE names the file;
// without it nothing is written. One line per event:
//   preedit CARET FEEDBACK TEXT   the pre-edit after a server's change; FEEDBACK
//                                 holds one digit per character (ime_composition's
//                                 feedback bits: 1 reverse, 2 underline, 4 highlight)
//   done                          the composition ended
//   commit TEXT                   text committed
//   key press|release KEYCODE WHAT TIME
//                                 a key event and what became of it: passed to
//                                 the window, taken by the input method, held
//                                 (a release whose press the input method has),
//                                 late (handed back by the server afterwards)
//   server up|server gone         the input method was opened, or its server died
//   server awaited|server listed  waiting for a server to list itself; one did
// Texts are UTF-8.
//
// Needs: POSIX stdio.
#pragma once

#include <string>

namespace voran::platform {

// Whether a trace is being written.
bool ime_tracing();

// Appends one line (without its line end) and flushes it.
void trace_ime(const std::string& line);

}  // namespace voran::platform

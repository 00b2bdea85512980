// key_buffer: the KeyBuffer ring of PC-style keystrokes in low memory and the
// program thread's key polling.
//
// A keystroke is a character byte and a scan byte; character 0 with a nonzero
// scan byte is an extended key. 16 slots of two bytes at 0x41E; head (0x41A)
// and tail (0x41C) hold slot offsets from 0x400, 30 to 60, and at most 15
// keystrokes wait. One producer (the main thread's keyboard translation) and
// one consumer (the program thread) share it without a lock.
//
// Needs: low_memory, errors (pending error), platform/sleep.
#pragma once

#include <cstdint>
#include <string>

namespace voran {

// Empties the ring: head and tail to 30 (high bytes 0). Start-up only, before
// the program thread exists.
void reset_key_buffer();

// Producer: adds a keystroke, or drops it when the ring is full.
void append_keystroke(std::uint8_t character, std::uint8_t scan);

// Consumer: takes the oldest keystroke. Empty text when none waits or an error
// is pending; one byte for a character (also for (0, 0)); the two bytes 0 and
// the scan byte for an extended key. Yields the processor on every call.
std::string poll_key();

// Consumer: returns once a keystroke waits in the ring, or after at most
// `milliseconds`; at once when one already waits. The thread sleeps
// meanwhile and the producer wakes it, so a loop that waits for a key this
// way between polls costs no processor time and still reacts at once; the
// limit lets it look at its other conditions (stop, pause) often.
void wait_for_keystroke(std::uint32_t milliseconds);

}  // namespace voran

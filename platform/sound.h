// sound: a tone from the sound device (the stand-in for the system's sound
// service), and quiet sound libraries.
//
// A tone is played through SDL audio when SDL's audio has been started and a
// device opens; the caller's pause is kept either way, so that a machine
// without sound keeps the same timing.
//
// Needs: SDL audio, the sound library's error hook when it is loaded
// (libasound, looked up at run time), platform/sleep.
#pragma once

#include <cstdint>
#include <vector>

namespace voran::platform {

// Plays a sine tone of `frequency` Hz for `tone_ms` and returns after
// `pause_ms` (the tone is over by then when tone_ms <= pause_ms). Without a
// sound device: only the pause.
void play_tone(double frequency, std::uint32_t tone_ms, std::uint32_t pause_ms);

// The tone's signed 16-bit mono samples at `rate` samples per second, with
// short ramps at both ends so that it starts and stops without a click.
std::vector<std::int16_t> tone_samples(int rate, double frequency, std::uint32_t milliseconds);

// Keeps the sound library's own messages (ALSA's, about missing cards) off
// the standard error stream; call before SDL starts its audio.
void quiet_sound_library();

}  // namespace voran::platform

#include "platform/sound.h"

#include <SDL/SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/sleep.h"

namespace voran::platform {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int amplitude = 8000;  // about a quarter of full scale
constexpr int ramp_ms = 5;

struct Playback {
  std::vector<std::int16_t> samples;
  std::atomic<std::size_t> position{0};
};

// SDL's audio thread: the tone, then silence.
void fill(void* data, Uint8* stream, int length) {
  Playback& playback = *static_cast<Playback*>(data);
  auto* out = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t wanted = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  std::size_t from = playback.position.load();
  for (std::size_t i = 0; i < wanted; ++i) {
    out[i] = from < playback.samples.size() ? playback.samples[from++] : 0;
  }
  playback.position.store(from);
}

// ALSA's error hook: says nothing.
void no_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::vector<std::int16_t> tone_samples(int rate, double frequency, std::uint32_t milliseconds) {
  const std::size_t count = static_cast<std::size_t>(rate) * milliseconds / 1000;
  const std::size_t ramp = static_cast<std::size_t>(rate) * ramp_ms / 1000;
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    double gain = 1.0;
    if (i < ramp) gain = static_cast<double>(i) / ramp;
    if (count - i < ramp) gain = static_cast<double>(count - i) / ramp;
    samples[i] = static_cast<std::int16_t>(std::lround(amplitude * gain * std::sin(2 * pi * frequency * i / rate)));
  }
  return samples;
}

void play_tone(double frequency, std::uint32_t tone_ms, std::uint32_t pause_ms) {
  // Audio is started (or not) by the program's SDL start-up; a program
  // without it, and a machine without a device, keep only the pause.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    sleep_ms(pause_ms);
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 22050;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = fill;
  Playback playback;
  wanted.userdata = &playback;
  SDL_AudioSpec obtained{};
  if (SDL_OpenAudio(&wanted, &obtained) < 0) {
    sleep_ms(pause_ms);
    return;
  }
  playback.samples = tone_samples(obtained.freq, frequency, tone_ms);
  SDL_PauseAudio(0);
  sleep_ms(pause_ms);
  SDL_CloseAudio();
}

void quiet_sound_library() {
  // SDL loads libasound itself, by this name, when it looks for a device;
  // loading it here first gives the same library, whose messages then go
  // nowhere. No library, no messages.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) return;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(ErrorHandler);
  auto set_handler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(no_message);
}

}  // namespace voran::platform

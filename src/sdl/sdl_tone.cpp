// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/sdl_tone.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/tone_facts.h"

namespace orbivex {

namespace {
constexpr int kRate = 48000;
// About 43 ms a buffer: wakes the audio thread rarely and still starts a
// tone well within what the ear notices.
constexpr Uint16 kBufferSamples = 2048;
constexpr Sint16 kAmplitude = static_cast<Sint16>(tone::kGain * 32768);
// How long the device stays open after the last tone ended: the tone's
// last buffers and the sound server's own latency have long been played by
// then, and a tone that follows soon (keys typed during a rejection) finds
// the device still open.
constexpr std::uint64_t kLingerMicros = 1000000;

// The ALSA library prints every failure of its configuration and device
// lookup on standard error itself (eight lines on a machine without a sound
// card), beside SDL's own log, which stays quiet. Its error handler is
// turned off for the run, in the same library SDL loads by name later; on a
// system without ALSA there is nothing to turn off.
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void* quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return nullptr;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsaError);
  return alsa;
}

}  // namespace

SdlTone::~SdlTone() {
  close();
  if (alsa_) dlclose(alsa_);
}

bool SdlTone::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (!tried_) alsa_ = quietAlsa();
  tried_ = true;
  unavailable_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferSamples;
  want.callback = &SdlTone::fillCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  unavailable_ = false;
  rate_ = have.freq;
  bufferSamples_ = have.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

std::optional<std::uint64_t> SdlTone::closeDue() const {
  if (device_ == 0) return std::nullopt;
  return lastActivity_ + kLingerMicros;
}

void SdlTone::closeIfQuiet(std::uint64_t nowMicros) {
  if (device_ == 0 || nowMicros < lastActivity_ + kLingerMicros) return;
  SDL_LockAudioDevice(device_);
  const bool quiet = bursts_.empty();
  SDL_UnlockAudioDevice(device_);
  if (quiet)
    close();
  else
    lastActivity_ = nowMicros;  // a tone still sounding or still queued
}

void SdlTone::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  bursts_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlTone::start(double hz, std::uint64_t nowMicros) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  if (!bursts_.empty() && bursts_.back().open) {
    // A tone started over the one still sounding ends that one here.
    Burst& last = bursts_.back();
    last.length = lengthOf(last, nowMicros);
    last.open = false;
  }
  Burst b;
  b.hz = hz;
  b.startedAt = nowMicros;
  // The audio thread fills whole buffers ahead of the clock. A tone that
  // begins from silence therefore starts one buffer late, so that it never
  // gets ahead of the time it has been on (its length is only known at
  // stop); one that follows another starts after the short gap.
  b.lead = bursts_.empty() ? static_cast<std::uint64_t>(bufferSamples_)
                           : static_cast<std::uint64_t>(rate_) * tone::kGapMicros / 1000000;
  bursts_.push_back(b);
  SDL_UnlockAudioDevice(device_);
  lastActivity_ = nowMicros;
}

void SdlTone::stop(std::uint64_t nowMicros) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  if (!bursts_.empty() && bursts_.back().open) {
    Burst& b = bursts_.back();
    b.length = lengthOf(b, nowMicros);
    b.open = false;
  }
  SDL_UnlockAudioDevice(device_);
  lastActivity_ = nowMicros;
}

std::uint64_t SdlTone::lengthOf(const Burst& b, std::uint64_t nowMicros) const {
  const std::uint64_t micros = nowMicros > b.startedAt ? nowMicros - b.startedAt : 0;
  return std::max(b.produced, (micros * static_cast<std::uint64_t>(rate_) + 500000) / 1000000);
}

void SdlTone::fillCallback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlTone*>(self)->fill(reinterpret_cast<Sint16*>(stream), bytes / static_cast<int>(sizeof(Sint16)));
}

void SdlTone::fill(Sint16* out, int samples) {
  int i = 0;
  while (i < samples && !bursts_.empty()) {
    Burst& b = bursts_.front();
    if (b.lead > 0) {
      const int quiet = static_cast<int>(std::min<std::uint64_t>(b.lead, static_cast<std::uint64_t>(samples - i)));
      std::memset(out + i, 0, static_cast<std::size_t>(quiet) * sizeof(Sint16));
      b.lead -= static_cast<std::uint64_t>(quiet);
      i += quiet;
      continue;
    }
    const double step = b.hz / rate_;
    int n = samples - i;
    if (!b.open) n = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), b.length - b.produced));
    for (int k = 0; k < n; ++k) {
      out[i + k] = b.phase < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
      b.phase += step;
      if (b.phase >= 1.0) b.phase -= 1.0;
    }
    i += n;
    b.produced += static_cast<std::uint64_t>(n);
    if (!b.open && b.produced >= b.length) bursts_.pop_front();
  }
  if (i < samples) std::memset(out + i, 0, static_cast<std::size_t>(samples - i) * sizeof(Sint16));
}

}  // namespace orbivex

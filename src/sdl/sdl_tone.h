// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker through SDL audio: a square wave that sounds between start and
// stop. A burst's length in samples is the time it was held on, so a tone
// lasts exactly as long as the program sounded it however the audio buffers
// fall; two tones in a row stay two tones, with a short silence between.

#include <SDL.h>

#include <cstdint>
#include <deque>

namespace orbivex {

class SdlTone {
 public:
  SdlTone() = default;
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;
  ~SdlTone();

  // Opens the default output device, once: the first tone does, so that a
  // run that never beeps never holds the device. False when there is none;
  // start and stop then do nothing and the program runs on silently. The
  // sound libraries' own complaints about a missing device are kept off
  // standard error: the caller says it in one line.
  bool open();
  // True once open has been tried.
  bool tried() const { return tried_; }
  void close();

  // Starts a square wave of `hz` at time `nowMicros` (any steady clock);
  // nothing unless open.
  void start(double hz, std::uint64_t nowMicros);
  // Ends the wave begun last: its length becomes the time it was on.
  void stop(std::uint64_t nowMicros);

 private:
  struct Burst {
    double hz = 0;
    std::uint64_t startedAt = 0;
    bool open = true;            // no stop yet: plays on
    std::uint64_t length = 0;    // samples, once stopped
    std::uint64_t produced = 0;  // samples played so far
    double phase = 0;            // position in the wave's period, 0..1
    std::uint64_t lead = 0;      // samples of silence still to play before it
  };

  // Samples a burst from `b.startedAt` to `nowMicros` takes.
  std::uint64_t lengthOf(const Burst& b, std::uint64_t nowMicros) const;
  static void fillCallback(void* self, Uint8* stream, int bytes);
  void fill(Sint16* out, int samples);

  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  // The ALSA library, held open while its error messages are turned off.
  void* alsa_ = nullptr;
  int rate_ = 0;
  int bufferSamples_ = 0;
  // Shared with the audio thread; touched only under SDL_LockAudioDevice.
  std::deque<Burst> bursts_;
};

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker through SDL audio: a square wave that sounds between start and
// stop. A burst's length in samples is the time it was held on, so a tone
// lasts exactly as long as the program sounded it however the audio buffers
// fall; two tones in a row stay two tones, with a short silence between.
// The device is open only while tones are due: once the last one has played
// out it is closed (an open device streams silence, its thread waking every
// buffer), and the next tone opens it again.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>

namespace orbivex {

class SdlTone {
 public:
  SdlTone() = default;
  SdlTone(const SdlTone&) = delete;
  SdlTone& operator=(const SdlTone&) = delete;
  ~SdlTone();

  // Opens the default output device unless it is open: each tone does, so
  // that a run that never beeps never holds the device. False when there is
  // none (found at the first try, never tried again); start and stop then do
  // nothing and the program runs on silently. The sound libraries' own
  // complaints about a missing device are kept off standard error: the
  // caller says it in one line.
  bool open();
  // True once open has been tried.
  bool tried() const { return tried_; }
  bool isOpen() const { return device_ != 0; }
  void close();

  // When the open device may be closed, if no tone comes first (any steady
  // clock, as start and stop): a while after the last tone ended. Nothing
  // while closed.
  std::optional<std::uint64_t> closeDue() const;
  // Closes the device if no tone is sounding or waiting to be played and
  // the last one ended long enough ago for its sound to have left the
  // device; otherwise puts closeDue off.
  void closeIfQuiet(std::uint64_t nowMicros);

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
  bool unavailable_ = false;        // the first open found no device
  std::uint64_t lastActivity_ = 0;  // the last start or stop
  // The ALSA library, held open while its error messages are turned off.
  void* alsa_ = nullptr;
  int rate_ = 0;
  int bufferSamples_ = 0;
  // Shared with the audio thread; touched only under SDL_LockAudioDevice.
  std::deque<Burst> bursts_;
};

}  // namespace orbivex

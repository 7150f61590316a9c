// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The speaker through WebAudio: a square-wave oscillator that sounds from
// toneOn to toneOff. The browser only lets sound start after the user has
// pressed a key on the page, so the audio context is created early (it
// takes a while) and resumed on the first key; between tones it sleeps.
// Where audio is refused or missing, tones are silent and everything else
// stays as it is.

#include <cstdint>

namespace orbivex {

class WebAudio {
 public:
  // Creates the audio context, once; it may start suspended.
  void open();
  // Called from a key event (a user gesture): lets a suspended context run.
  void resume();

  // Starts a square wave of `hz` at `nowMicros` on the program's clock.
  void start(double hz, std::uint64_t nowMicros);
  // Ends the wave begun last at `nowMicros`: it lasts as long as the
  // program held it on, whenever the audio output actually began it.
  void stop(std::uint64_t nowMicros);

 private:
  bool opened_ = false;
  bool sounding_ = false;
  std::uint64_t startedAt_ = 0;
};

}  // namespace orbivex

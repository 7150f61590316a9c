// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_audio.h"

#include "platform/tone_facts.h"
#include "web/web_glue.h"

namespace orbivex {

// Sounds one tone at a time through the page's script; resume does nothing before open, while
// start opens by itself and ends a tone still sounding.
void WebAudio::open() {
  if (opened_) return;
  opened_ = true;
  jsAudioOpen();
}

void WebAudio::resume() {
  if (opened_) jsAudioResume();
}

void WebAudio::start(double hz, std::uint64_t nowMicros) {
  open();
  if (sounding_) stop(nowMicros);
  sounding_ = true;
  startedAt_ = nowMicros;
  jsToneStart(hz, tone::kGain);
}

void WebAudio::stop(std::uint64_t nowMicros) {
  if (!sounding_) return;
  sounding_ = false;
  // Microseconds become seconds: a tone from 2000000 to 2250000 passes 0.25.
  jsToneStop(static_cast<double>(nowMicros - startedAt_) / 1e6, tone::kGapMicros / 1e6);
}

}  // namespace orbivex

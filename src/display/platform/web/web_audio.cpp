#include "display/platform/web/web_audio.h"

#include <emscripten.h>

namespace orbivex {

namespace {

EM_JS(void, jsAudioOpen, (), {
  try {
    const Context = window.AudioContext || window.webkitAudioContext;
    Module.orbivexAudio = Context ? new Context() : null;
  } catch (e) {
    Module.orbivexAudio = null;
  }
});

EM_JS(void, jsAudioResume, (), {
  const audio = Module.orbivexAudio;
  if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
});

// A quarter of full scale, as the window's tone; a new tone starts no
// sooner than 10 ms after the one before it ended, so two tones in a row
// stay two tones.
EM_JS(void, jsToneStart, (double hz), {
  const audio = Module.orbivexAudio;
  if (!audio) return;
  try {
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    gain.gain.value = 0.25;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    const at = Math.max(audio.currentTime, Module.orbivexToneFreeAt || 0);
    oscillator.onended = () => gain.disconnect();
    oscillator.start(at);
    Module.orbivexTone = {oscillator: oscillator, at: at};
  } catch (e) {
    Module.orbivexTone = null;
  }
});

EM_JS(void, jsToneStop, (double heldSeconds), {
  const tone = Module.orbivexTone;
  Module.orbivexTone = null;
  if (!tone) return;
  try {
    const end = tone.at + heldSeconds;
    tone.oscillator.stop(end);
    Module.orbivexToneFreeAt = end + 0.01;
  } catch (e) {
  }
});

}  // namespace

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
  jsToneStart(hz);
}

void WebAudio::stop(std::uint64_t nowMicros) {
  if (!sounding_) return;
  sounding_ = false;
  jsToneStop(static_cast<double>(nowMicros - startedAt_) / 1e6);
}

}  // namespace orbivex

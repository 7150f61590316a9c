#include "display/platform/web/web_audio.h"

#include <emscripten.h>

namespace orbivex {

namespace {

EM_JS(void, jsAudioOpen, (), {
  try {
    const Context = window.AudioContext || window.webkitAudioContext;
    const audio = Context ? new Context() : null;
    Module.orbivexAudio = audio;
    // Where the browser lets a page's sound start by itself, the new
    // context starts running, and costs CPU time in silence: it sleeps
    // until the first tone.
    const sleep = () => {
      if (audio.state === 'running' && !Module.orbivexTone && !Module.orbivexAudioAllowed) audio.suspend();
    };
    if (audio) {
      sleep();
      audio.addEventListener('statechange', sleep, {once: true});
    }
  } catch (e) {
    Module.orbivexAudio = null;
  }
});

// A running context costs the browser CPU time even in silence, so it runs
// only while a tone sounds. The first key press lets it run once (sound may
// start only after a gesture); from then on the page may start it itself.
EM_JS(void, jsAudioResume, (), {
  const audio = Module.orbivexAudio;
  if (!audio || Module.orbivexAudioAllowed || audio.state !== 'suspended') return;
  Module.orbivexAudioAllowed = true;
  audio.resume().then(() => {
    if (!Module.orbivexTone) audio.suspend();
  }).catch(() => {});
});

// A quarter of full scale, as the window's tone; a new tone starts no
// sooner than 10 ms after the one before it ended, so two tones in a row
// stay two tones. The context goes back to sleep once the last has ended.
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
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const at = Math.max(audio.currentTime, Module.orbivexToneFreeAt || 0);
    oscillator.onended = () => {
      gain.disconnect();
      if (!Module.orbivexTone && audio.state === 'running') audio.suspend();
    };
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

// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_platform.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"
#include "platform/timer_ticks.h"
#include "web/web_audio.h"
#include "web/web_canvas.h"
#include "web/web_glue.h"
#include "web/web_key_codes.h"

namespace orbivex {

namespace {

constexpr const char* kCanvasTarget = "#canvas";
// The longest single sleep; a longer wait is a loop of these.
constexpr std::uint64_t kLongestSleepMicros = 60ULL * 1000000ULL;
// The page cannot see the disk the browser saves a download to; the
// browser's own download handling answers for a full disk. The export's
// free-space test therefore always finds room.
constexpr std::uint64_t kClustersTheBrowserOffers = std::numeric_limits<std::uint32_t>::max();

// The first code point of `s` when it is the whole of it, else 0 (key
// names such as "Enter" or "Dead" are longer).
char32_t soleCodePoint(std::string_view s) {
  std::size_t i = 0;
  const auto cp = nextCodePoint(s, i);
  return cp && i == s.size() ? *cp : 0;
}

bool isKeypadKey(int u) {
  return (u >= pckeys::usage::kKp1 && u <= pckeys::usage::kKp0) || u == pckeys::usage::kKpPeriod;
}

class WebPlatform final : public Platform,
                          private KeyboardService,
                          private TimerService,
                          private SpeakerService,
                          private DiskService {
 public:
  WebPlatform() : startMillis_(emscripten_get_now()) {}
  ~WebPlatform() override { stopListening(); }

  KeyboardService& keyboard() override { return *this; }
  TimerService& timer() override { return *this; }
  SpeakerService& speaker() override { return *this; }
  DiskService& disk() override { return *this; }

  bool openDisplay() override {
    if (!canvas_.open()) {
      consoleMessage("orbivex: the page has no canvas to draw on");
      return false;
    }
    listen();
    return true;
  }

  void restoreDisplay() override {
    // The page keeps the last picture (the exit screen) and offers to
    // start again; no key reaches the program from now on.
    canvas_.present(vga());
    stopListening();
    if (!ended_) {
      ended_ = true;
      jsEnded();
    }
  }

  void consoleMessage(std::string_view line) override { jsMessage(line.data(), static_cast<int>(line.size())); }

 private:
  // --- KeyboardService ---

  bool keyWaiting() override {
    keys_.advance(nowMicros());
    if (keys_.keyWaiting()) return true;
    canvas_.present(vga());
    noteSeen();
    return false;
  }

  KeyCode readKeystroke() override {
    for (;;) {
      keys_.advance(nowMicros());
      if (auto k = keys_.take()) return *k;
      noteSeen();
      sleepUntil(kForeverMicros, true);
    }
  }

  std::uint16_t extendedShiftStates() override { return keys_.pollShiftStates(nowMicros()); }
  std::uint8_t controllerByte() override { return keys_.pollControllerByte(nowMicros()); }

  // --- TimerService ---

  std::uint32_t tickCount() override { return static_cast<std::uint32_t>(ticksAtMicros(nowMicros())); }

  void waitMicroseconds(std::uint32_t micros) override {
    // Keys typed meanwhile wait in the buffer; they do not end the wait.
    const std::uint64_t deadline = nowMicros() + micros;
    do {
      sleepUntil(deadline, false);
    } while (nowMicros() < deadline);
  }

  void idleUntilTick(std::uint32_t tick) override {
    const std::uint64_t due = microsOfTick(tick);
    for (;;) {
      keys_.advance(nowMicros());
      if (keys_.keyWaiting() || tickCount() >= tick) return;
      noteSeen();  // woken by an event that made no keystroke (a key let go)
      sleepUntil(due, true);
    }
  }

  void waitForKeyboardChange(std::uint32_t stepMicros, std::uint32_t maxMicros) override {
    // Sleeps until any key event (it can change what the next poll reads)
    // instead of waking every step.
    const std::uint64_t deadline = nowMicros() + std::max(stepMicros, maxMicros);
    const std::uint64_t before = events_;
    for (;;) {
      keys_.advance(nowMicros());
      if (keys_.keyWaiting() || events_ != before || nowMicros() >= deadline) return;
      noteSeen();
      sleepUntil(deadline, true);
    }
  }

  // --- SpeakerService ---

  void toneOn(std::uint16_t divisor) override { audio_.start(toneHz(divisor), nowMicros()); }
  void toneOff() override { audio_.stop(nowMicros()); }

  // --- DiskService ---

  std::uint64_t freeClusters() override { return kClustersTheBrowserOffers; }
  bool replaceFile(const std::string& name, std::string_view data) override {
    return jsDownload(name.c_str(), data.data(), static_cast<int>(data.size())) != 0;
  }

  // --- time and sleeping ---

  std::uint64_t nowMicros() const {
    const double elapsed = emscripten_get_now() - startMillis_;
    return elapsed <= 0 ? 0 : static_cast<std::uint64_t>(elapsed * 1000.0);
  }

  // Shows the picture's changes, then yields to the browser until
  // `deadline` (sooner when the keyboard has a repeat falling due, or, with
  // `wakeOnKey`, a key event arrives).
  void sleepUntil(std::uint64_t deadline, bool wakeOnKey) {
    canvas_.present(vga());
    // The audio context takes a while to create: not before the first
    // picture is up, and long before the first tone.
    audio_.open();
    const std::uint64_t now = nowMicros();
    std::uint64_t until = deadline;
    if (const auto due = keys_.nextDue()) until = std::min(until, *due);
    const std::uint64_t span = until > now ? std::min(until - now, kLongestSleepMicros) : 0;
    wakeOnKey_ = wakeOnKey;
    // In whole milliseconds, rounded up: a timer drops the fraction and
    // would wake the program just before the tick it waits for, only for
    // it to sleep again at once (two wakes a blink instead of one).
    jsSleep(static_cast<double>((span + 999) / 1000), wakeOnKey ? 1 : 0);
    wakeOnKey_ = false;
    keys_.advance(nowMicros());
  }

  // The program found no key waiting: every key event so far is handled.
  void noteSeen() {
    if (seen_ == events_ && seenReported_) return;
    seen_ = events_;
    seenReported_ = true;
    jsReportKeys(static_cast<double>(events_), static_cast<double>(seen_));
  }

  // --- key events ---

  void listen() {
    if (listening_) return;
    listening_ = true;
    emscripten_set_keydown_callback(kCanvasTarget, this, false, &WebPlatform::onKeyDown);
    emscripten_set_keyup_callback(kCanvasTarget, this, false, &WebPlatform::onKeyUp);
    emscripten_set_blur_callback(kCanvasTarget, this, false, &WebPlatform::onBlur);
  }

  void stopListening() {
    if (!listening_) return;
    listening_ = false;
    emscripten_set_keydown_callback(kCanvasTarget, nullptr, false, nullptr);
    emscripten_set_keyup_callback(kCanvasTarget, nullptr, false, nullptr);
    emscripten_set_blur_callback(kCanvasTarget, nullptr, false, nullptr);
  }

  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebPlatform*>(self)->keyEvent(*e, true) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebPlatform*>(self)->keyEvent(*e, false) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebPlatform*>(self)->lostFocus();
    return EM_FALSE;
  }

  void lostFocus() {
    // Keys let go of elsewhere are never seen released here.
    keys_.releaseAll();
    leftAltHeld_ = false;
    rightAltHeld_ = false;
  }

  // The modifier and lock state of one key event. The event tells Shift,
  // Ctrl and Alt but not which Alt, nor the locks: which Alt is held comes
  // from the Alt keys' own events (the right one is AltGr on layouts whose
  // key reports "AltGraph"), and Caps Lock and Num Lock from what a letter
  // or keypad key produced.
  pckeys::Modifiers modifiersOf(const EmscriptenKeyboardEvent& e, int u, char32_t produced) {
    pckeys::Modifiers m;
    m.shift = e.shiftKey != 0;
    m.ctrl = e.ctrlKey != 0;
    const bool altGr = rightAltHeld_ && rightAltIsAltGr_;
    m.rightAlt = altGr;
    m.leftAlt = (e.altKey != 0 && !altGr) || leftAltHeld_ || (rightAltHeld_ && !rightAltIsAltGr_);
    if (!m.ctrl && !m.leftAlt && !m.rightAlt) {
      const bool upper = produced >= U'A' && produced <= U'Z';
      const bool lower = produced >= U'a' && produced <= U'z';
      if (u >= pckeys::usage::kA && u <= pckeys::usage::kZ && (upper || lower)) capsLock_ = upper != m.shift;
    }
    if (isKeypadKey(u)) {
      // With Num Lock the keypad types digits, Shift inverting it.
      const bool digit = produced != 0;
      numLock_ = digit != m.shift;
    }
    m.capsLock = capsLock_;
    m.numLock = numLock_;
    return m;
  }

  // True when the browser is to do nothing with the key (preventDefault).
  bool keyEvent(const EmscriptenKeyboardEvent& e, bool down) {
    const std::uint64_t now = nowMicros();
    const int u = webkeys::usageOfCode(e.code);
    const std::string_view keyName(e.key);
    const char32_t produced = soleCodePoint(keyName);
    if (down) audio_.resume();  // a key press is the gesture audio waits for
    if (u == pckeys::usage::kLeftAlt) leftAltHeld_ = down;
    if (u == pckeys::usage::kRightAlt) {
      rightAltHeld_ = down;
      if (down) rightAltIsAltGr_ = keyName == "AltGraph";
    }
    if (down) {
      const pckeys::Modifiers m = modifiersOf(e, u, produced);
      // The character the layout puts on the key: a letter in lower case;
      // what AltGr made of a key is no letter of it.
      char32_t layoutKey = produced;
      if (layoutKey >= U'A' && layoutKey <= U'Z') layoutKey += U'a' - U'A';
      if (m.rightAlt && !(layoutKey >= U'a' && layoutKey <= U'z')) layoutKey = 0;
      if (u != 0) {
        const auto result = keys_.keyDown(u, m, layoutKey, e.repeat != 0, now);
        if (result.toggleFullscreen) jsToggleFullscreen();
      }
      // The event carries the layout's text for the key (a dead key gives
      // none until the key after it).
      if (produced != 0) keys_.text(keyName, now);
    } else if (u != 0) {
      keys_.keyUp(u, now);
    }
    ++events_;
    jsReportKeys(static_cast<double>(events_), static_cast<double>(seen_));
    if (wakeOnKey_) jsWake();
    return !leftToTheBrowser(e, u);
  }

  // The keys the calculator has no use for stay the browser's as well: the
  // shortcuts with Ctrl or Cmd, but for the function keys (Ctrl+F5 would
  // reload the page), and Alt with a letter or digit, but for Alt+X (Alt+D
  // is the way to the address bar). The program sees them all the same:
  // in the help any key closes it. Every other key is the program's, so
  // F1, F5 and Backspace do nothing else; Tab the page keeps for itself.
  static bool leftToTheBrowser(const EmscriptenKeyboardEvent& e, int u) {
    namespace k = pckeys::usage;
    const bool functionKey = u >= k::kF1 && u <= k::kF12;
    if ((e.ctrlKey || e.metaKey) && !e.altKey) return !functionKey;
    const bool letterOrDigit = u >= k::kA && u <= k::k0;
    return e.altKey && !e.ctrlKey && !e.metaKey && letterOrDigit && u != k::kA + ('x' - 'a');
  }

  double startMillis_;
  WebCanvas canvas_;
  WebAudio audio_;
  pckeys::BiosKeyboard keys_;
  bool listening_ = false;
  bool ended_ = false;
  bool wakeOnKey_ = false;
  bool leftAltHeld_ = false;
  bool rightAltHeld_ = false;
  bool rightAltIsAltGr_ = false;
  bool capsLock_ = false;
  bool numLock_ = false;
  std::uint64_t events_ = 0;
  std::uint64_t seen_ = 0;
  bool seenReported_ = false;
};

}  // namespace

std::unique_ptr<Platform> makeWebPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace orbivex

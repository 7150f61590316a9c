// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <string>
#include <thread>

#include "platform/pc_keyboard.h"
#include "platform/timer_ticks.h"
#include "posix/posix_files.h"
#include "sdl/sdl_tone.h"
#include "sdl/sdl_window.h"

namespace orbivex {

namespace {

// SDL's scancodes are the USB HID usages the key table is written in.
static_assert(SDL_SCANCODE_A == pckeys::usage::kA && SDL_SCANCODE_Z == pckeys::usage::kZ);
static_assert(SDL_SCANCODE_1 == pckeys::usage::k1 && SDL_SCANCODE_0 == pckeys::usage::k0);
static_assert(SDL_SCANCODE_RETURN == pckeys::usage::kEnter && SDL_SCANCODE_SPACE == pckeys::usage::kSpace);
static_assert(SDL_SCANCODE_F1 == pckeys::usage::kF1 && SDL_SCANCODE_F12 == pckeys::usage::kF12);
static_assert(SDL_SCANCODE_INSERT == pckeys::usage::kInsert && SDL_SCANCODE_UP == pckeys::usage::kUp);
static_assert(SDL_SCANCODE_KP_1 == pckeys::usage::kKp1 && SDL_SCANCODE_KP_PERIOD == pckeys::usage::kKpPeriod);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == pckeys::usage::kNonUsBackslash);
static_assert(SDL_SCANCODE_APPLICATION == pckeys::usage::kApplication && SDL_SCANCODE_F13 == pckeys::usage::kF13);
static_assert(SDL_SCANCODE_SYSREQ == pckeys::usage::kSysReq &&
              SDL_SCANCODE_INTERNATIONAL1 == pckeys::usage::kInternational1);
static_assert(SDL_SCANCODE_LCTRL == pckeys::usage::kLeftCtrl && SDL_SCANCODE_RGUI == pckeys::usage::kRightGui);

constexpr KeyCode kAltX{keychar::kNone, scan::kAltX};
// The longest single sleep; a longer wait is a loop of these.
constexpr std::uint64_t kLongestSleepMicros = 60ULL * 1000000ULL;
constexpr std::uint64_t kPumpIntervalMicros = 1000;

// "NAME is VALUE" or "NAME is not set", for telling where a window was looked for.
std::string describeVariable(const char* name) {
  const char* value = std::getenv(name);
  return std::string(name) + (value && *value ? " is " + std::string(value) : " is not set");
}

pckeys::Modifiers modifiersOf(Uint16 mod) {
  pckeys::Modifiers m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.leftAlt = (mod & KMOD_LALT) != 0;
  m.rightAlt = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
  m.capsLock = (mod & KMOD_CAPS) != 0;
  m.numLock = (mod & KMOD_NUM) != 0;
  m.scrollLock = (mod & KMOD_SCROLL) != 0;
  return m;
}

class SdlPlatform final : public Platform,
                          private KeyboardService,
                          private TimerService,
                          private SpeakerService,
                          private DiskService {
 public:
  explicit SdlPlatform(const SdlOptions& options) : options_(options), start_(std::chrono::steady_clock::now()) {
    script_.add(options.initialKeys);
  }
  ~SdlPlatform() override {
    tone_.close();
    window_.close();
    if (sdlStarted_) SDL_Quit();
  }

  KeyboardService& keyboard() override { return *this; }
  TimerService& timer() override { return *this; }
  SpeakerService& speaker() override { return *this; }
  DiskService& disk() override { return *this; }

  bool openDisplay() override {
    if (!sdlStarted_) {
      SDL_SetMainReady();
      // A calculator is no game: keep the desktop's compositor and
      // screen saver as they are.
      SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
      SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
      SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "orbivex");
      SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "error tone");
      if (SDL_Init(0) != 0) {
        consoleMessage(std::string("orbivex: cannot start SDL: ") + SDL_GetError());
        displayFailed_ = true;
        return false;
      }
      sdlStarted_ = true;
    }
    std::string error;
    std::string note;
    if (!window_.open(options_.scale, options_.fullscreen, error, note)) {
      consoleMessage("orbivex: cannot open a window: " + error);
      displayFailed_ = true;
      return false;
    }
    if (!note.empty()) consoleMessage(note);
    SDL_StartTextInput();
    return true;
  }

  void restoreDisplay() override {
    if (displayFailed_) {
      // After the exit report's texts, which speak of a monitor: what was
      // missing here, and the way to run without a window.
      displayFailed_ = false;
      consoleMessage("no window could be opened (" + describeVariable("DISPLAY") + ", " +
                     describeVariable("WAYLAND_DISPLAY") + "); --headless runs without one");
    }
    if (!window_.isOpen()) return;
    SDL_StopTextInput();
    window_.close();
  }

  void consoleMessage(std::string_view line) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }

 private:
  // --- KeyboardService ---

  bool keyWaiting() override {
    pump();
    if (!script_.empty()) {
      if (script_.headIs(ScriptEvent::Kind::Key)) return true;
    } else if (keys_.keyWaiting() || endRequested()) {
      return true;
    }
    present();
    return false;
  }

  KeyCode readKeystroke() override {
    for (;;) {
      pump();
      const ScriptQueue::Head head = script_.skipToKeyOrWait();
      if (head == ScriptQueue::Head::Key) return script_.takeKey();
      if (head == ScriptQueue::Head::Wait) {
        sleepUntil(nowMicros() + script_.headWaitMicros());
        continue;
      }
      if (auto k = keys_.take()) return *k;
      if (endRequested()) return kAltX;
      sleepUntil(kForeverMicros);
    }
  }

  std::uint16_t extendedShiftStates() override {
    pump();
    std::uint16_t bits = keys_.pollShiftStates(nowMicros());
    return bits | script_.takeHeldShifts();
  }

  std::uint8_t controllerByte() override {
    pump();
    if (const auto byte = script_.takeControllerByte()) return *byte;
    return keys_.pollControllerByte(nowMicros());
  }

  // --- TimerService ---

  std::uint32_t tickCount() override { return static_cast<std::uint32_t>(ticksAtMicros(nowMicros())); }

  void waitMicroseconds(std::uint32_t micros) override {
    const std::uint64_t deadline = nowMicros() + micros;
    do {
      sleepUntil(deadline);
    } while (nowMicros() < deadline);
  }

  void idleUntilTick(std::uint32_t tick) override {
    const std::uint64_t due = microsOfTick(tick);
    for (;;) {
      pump();
      const ScriptQueue::Head head = script_.skipToKeyOrWait();
      if (head == ScriptQueue::Head::Key) return;
      if (head == ScriptQueue::Head::Empty && (keys_.keyWaiting() || endRequested())) return;
      if (tickCount() >= tick) return;
      sleepUntil(due);
    }
  }

  void waitForKeyboardChange(std::uint32_t stepMicros, std::uint32_t maxMicros) override {
    // Sleeps on the event queue instead of waking every step: any key or
    // focus event can change what the next poll reads.
    const std::uint64_t deadline = nowMicros() + std::max(stepMicros, maxMicros);
    const std::uint64_t seen = keyboardEvents_;
    present();
    for (;;) {
      pump();
      if (!script_.empty()) {
        if (!script_.headIs(ScriptEvent::Kind::Wait)) return;  // a key, a held key or a byte to poll
      } else if (keys_.keyWaiting() || endRequested() || keyboardEvents_ != seen) {
        return;
      }
      if (nowMicros() >= deadline) return;
      sleepUntil(deadline);
    }
  }

  // --- SpeakerService ---

  void toneOn(std::uint16_t divisor) override {
    // Without a sound device the tone is silent; the wait that follows
    // stays. The tone's time starts once the device is open.
    const bool first = !tone_.tried();
    if (!tone_.open() && first) consoleMessage("no sound device: the error tone is silent");
    tone_.start(toneHz(divisor), nowMicros());
  }
  void toneOff() override { tone_.stop(nowMicros()); }

  // --- DiskService ---

  std::uint64_t freeClusters() override { return freeBlocksOf("."); }
  bool replaceFile(const std::string& name, std::string_view data) override {
    return replaceFileAtomically(".", name, data);
  }

  // --- the event loop ---

  std::uint64_t nowMicros() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
  }

  // No window to type into (none opened, or already closed) or the window
  // was closed: every key asked for from now on is Alt+X.
  bool endRequested() const { return closeRequested_ || !window_.isOpen(); }

  void present() { window_.present(vga()); }

  // Handles every event that is waiting, without waiting. The help
  // viewer's poll asks three times in a row; once a millisecond is enough.
  void pump() {
    if (!window_.isOpen()) return;
    const std::uint64_t now = nowMicros();
    if (pumped_ && now - lastPump_ < kPumpIntervalMicros) return;
    pumped_ = true;
    lastPump_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    keys_.advance(nowMicros());
  }

  // Shows the picture's changes, then sleeps until an event arrives or
  // `deadline` passes (sooner if the keyboard has a repeat or the script a
  // wait falling due), handling what arrived. Time slept counts against a
  // scripted wait at the head of the script.
  void sleepUntil(std::uint64_t deadline) {
    present();
    const std::uint64_t before = nowMicros();
    std::uint64_t until = deadline;
    if (const auto due = keys_.nextDue()) until = std::min(until, *due);
    if (const auto due = tone_.closeDue()) until = std::min(until, std::max(*due, before));
    if (script_.headIs(ScriptEvent::Kind::Wait)) until = std::min(until, before + script_.headWaitMicros());
    if (until > before) {
      const std::uint64_t span = std::min(until - before, kLongestSleepMicros);
      SDL_Event e;
      if (!window_.isOpen()) {
        std::this_thread::sleep_for(std::chrono::microseconds(span));
      } else {
        // Whole milliseconds, rounded up: one wake-up per wait (the BIOS
        // wait itself counts in steps of 976 us).
        if (SDL_WaitEventTimeout(&e, static_cast<int>((span + 999) / 1000))) handle(e);
      }
    }
    pumped_ = false;  // after a sleep, always look
    tone_.closeIfQuiet(nowMicros());
    pump();
    script_.spendWaits(nowMicros() - before);
  }

  void handle(const SDL_Event& e) {
    const std::uint64_t now = nowMicros();
    if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
      ++keyboardEvents_;
    switch (e.type) {
      case SDL_QUIT:
        // Closing the window ends the program the way Alt+X does; the rest
        // of a script is dropped so that it ends now.
        closeRequested_ = true;
        script_.clear();
        keys_.inject(kAltX);
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& ks = e.key.keysym;
        const char32_t layoutKey = (ks.sym & SDLK_SCANCODE_MASK) ? 0 : static_cast<char32_t>(ks.sym);
        const auto result = keys_.keyDown(ks.scancode, modifiersOf(ks.mod), layoutKey, e.key.repeat != 0, now);
        if (result.toggleFullscreen) window_.toggleFullscreen();
        break;
      }
      case SDL_KEYUP:
        keys_.keyUp(e.key.keysym.scancode, now);
        break;
      case SDL_TEXTINPUT:
        keys_.text(e.text.text, now);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys_.releaseAll();
        window_.handleWindowEvent(e.window);
        break;
      case SDL_RENDER_TARGETS_RESET:
        window_.handleRenderReset(false);
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.handleRenderReset(true);
        break;
      default:
        break;
    }
  }

  SdlOptions options_;
  std::chrono::steady_clock::time_point start_;
  bool sdlStarted_ = false;
  bool displayFailed_ = false;  // openDisplay found no window: restoreDisplay says so
  bool closeRequested_ = false;
  bool pumped_ = false;
  std::uint64_t lastPump_ = 0;
  // Events that can change what the keyboard shows, counted as handled.
  std::uint64_t keyboardEvents_ = 0;
  SdlWindow window_;
  SdlTone tone_;
  pckeys::BiosKeyboard keys_;
  ScriptQueue script_;
};

}  // namespace

std::unique_ptr<Platform> makeSdlPlatform(const SdlOptions& options) { return std::make_unique<SdlPlatform>(options); }

}  // namespace orbivex

orbivex::Platform* orbivexMakeSdlPlatform(const orbivex::SdlOptions* options) {
  return orbivex::makeSdlPlatform(*options).release();
}

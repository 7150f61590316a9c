// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The headless back end: no window and no sound. Its clock is virtual and
// moves only while the program waits; keys come from a script; tones are
// logged. Tests and scripted screenshots run on it.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/platform.h"

namespace orbivex {

struct ToneRecord {
  std::uint64_t startMicros = 0;
  std::uint64_t endMicros = 0;  // 0 while sounding
  double hz = 0;
};

class HeadlessPlatform final : public Platform,
                               private KeyboardService,
                               private TimerService,
                               private SpeakerService,
                               private DiskService {
 public:
  HeadlessPlatform() = default;
  explicit HeadlessPlatform(std::vector<ScriptEvent> script);

  // Appends keystrokes to the script (for tests driving a run step by step).
  void addEvents(const std::vector<ScriptEvent>& events);
  // Appends the parsed notation; false (and nothing added) on a bad script.
  bool addScript(std::string_view notation);
  bool scriptEmpty() const { return script_.empty(); }

  KeyboardService& keyboard() override { return *this; }
  TimerService& timer() override { return *this; }
  SpeakerService& speaker() override { return *this; }
  DiskService& disk() override { return *this; }
  bool openDisplay() override { return !failDisplay_; }
  void restoreDisplay() override { displayRestored_ = true; }
  void consoleMessage(std::string_view line) override;

  // Virtual time since the start.
  std::uint64_t nowMicros() const { return nowMicros_; }
  // The most recent tones (at most kToneLogSize) and how many sounded in all.
  static constexpr std::size_t kToneLogSize = 256;
  const std::deque<ToneRecord>& tones() const { return tones_; }
  std::uint64_t toneCount() const { return toneCount_; }
  bool displayRestored() const { return displayRestored_; }
  const std::vector<std::string>& consoleLines() const { return consoleLines_; }

  // Test knobs: a display that cannot be opened; a fixed free-cluster count
  // in place of the real file system's; where files are written; whether
  // console messages also go to standard error.
  void setDisplayFails(bool fails) { failDisplay_ = fails; }
  void setFreeClustersOverride(std::optional<std::uint64_t> clusters) { freeOverride_ = clusters; }
  void setDirectory(std::string dir) { directory_ = std::move(dir); }
  void setEchoConsole(bool echo) { echoConsole_ = echo; }
  // Called each time the program idles in the blinking-cursor key wait,
  // before the clock moves: lets a test look at the picture mid-wait.
  void setIdleObserver(std::function<void()> observer) { idleObserver_ = std::move(observer); }
  // Called each time the program asks whether a key is waiting.
  void setPollObserver(std::function<void()> observer) { pollObserver_ = std::move(observer); }

 private:
  // KeyboardService
  bool keyWaiting() override;
  KeyCode readKeystroke() override;
  std::uint16_t extendedShiftStates() override;
  std::uint8_t controllerByte() override;
  // TimerService
  std::uint32_t tickCount() override;
  void waitMicroseconds(std::uint32_t micros) override;
  void idleUntilTick(std::uint32_t tick) override;
  void waitForKeyboardChange(std::uint32_t stepMicros, std::uint32_t maxMicros) override;
  // SpeakerService
  void toneOn(std::uint16_t divisor) override;
  void toneOff() override;
  // DiskService
  std::uint64_t freeClusters() override;
  bool replaceFile(const std::string& name, std::string_view data) override;

  // Lets scripted waits at the head of the script run down by `micros`.
  void passTime(std::uint64_t micros);

  ScriptQueue script_;
  std::uint64_t nowMicros_ = 0;
  std::deque<ToneRecord> tones_;
  std::uint64_t toneCount_ = 0;
  // A held key or controller byte was taken by this poll: the poll's other
  // questions are still answered even when that was the script's last event.
  bool pollTookEvent_ = false;
  bool displayRestored_ = false;
  bool failDisplay_ = false;
  bool echoConsole_ = true;
  std::optional<std::uint64_t> freeOverride_;
  std::string directory_;
  std::vector<std::string> consoleLines_;
  std::function<void()> idleObserver_;
  std::function<void()> pollObserver_;
};

}  // namespace orbivex

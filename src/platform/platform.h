// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The PC services the calculator is written against, as small interfaces.
// A back end (headless or SDL window) implements them; the emulated VGA
// adapter itself is shared code, so both back ends show the same pixels.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vga_adapter.h"

namespace orbivex {

// One keystroke as the BIOS keyboard service delivers it.
struct KeyCode {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// Bits of the extended shift states (BIOS int 16h function 12h):
// the low byte holds the shift flags, the high byte the extended flags.
namespace shiftbits {
inline constexpr std::uint16_t kRightShift = 0x0001;
inline constexpr std::uint16_t kLeftShift = 0x0002;
inline constexpr std::uint16_t kEitherCtrl = 0x0004;
inline constexpr std::uint16_t kEitherAlt = 0x0008;
inline constexpr std::uint16_t kLeftCtrl = 0x0100;
inline constexpr std::uint16_t kLeftAlt = 0x0200;
inline constexpr std::uint16_t kRightCtrl = 0x0400;
inline constexpr std::uint16_t kRightAlt = 0x0800;
inline constexpr std::uint16_t kScrollHeld = 0x1000;
inline constexpr std::uint16_t kNumHeld = 0x2000;
inline constexpr std::uint16_t kCapsHeld = 0x4000;
inline constexpr std::uint16_t kSysReqHeld = 0x8000;
}  // namespace shiftbits

// Thrown by a scripted keyboard when the program asks for a key and the
// script has none left: the scripted run is over.
struct ScriptExhausted {};

// The keyboard as the BIOS and the keyboard controller show it.
class KeyboardService {
 public:
  virtual ~KeyboardService() = default;
  // Called by every key wait before it decides to wait on. True when a
  // keystroke is in the buffer; it is not removed.
  virtual bool keyWaiting() = 0;
  // Called to take a keystroke; blocks until one is there and removes it.
  virtual KeyCode readKeystroke() = 0;
  // Called by the help viewer's poll: shift flags in the low byte, extended
  // flags in the high byte (see shiftbits). A held key shows for that poll.
  virtual std::uint16_t extendedShiftStates() = 0;
  // Called by the help viewer's poll: the last byte the keyboard controller
  // received (a make or break code).
  virtual std::uint8_t controllerByte() = 0;
};

// The BIOS timer tick count and wait service.
class TimerService {
 public:
  virtual ~TimerService() = default;
  // The tick count, about 18.2 a second, as the BIOS keeps it.
  virtual std::uint32_t tickCount() = 0;
  // Blocks for the given time; keys typed meanwhile stay in the buffer.
  virtual void waitMicroseconds(std::uint32_t micros) = 0;
  // Called by the blinking-cursor key wait instead of spinning: returns once a
  // keystroke is waiting or the tick count has reached `tick`, whichever is
  // first, having slept meanwhile.
  virtual void idleUntilTick(std::uint32_t tick) = 0;
  // Called by the help viewer's poll loop in place of its fixed wait of
  // `stepMicros` between two polls: returns once a keystroke is waiting,
  // the extended shift states or the controller byte may have changed, or
  // `maxMicros` have passed, whichever is first, having slept meanwhile. The
  // time it takes counts as whole steps, at least one and at most
  // max(1, maxMicros / stepMicros), as if the loop had polled after every
  // step and found nothing new: a clock that only moves while the program
  // waits moves exactly as under polling in steps.
  virtual void waitForKeyboardChange(std::uint32_t stepMicros, std::uint32_t maxMicros) = 0;
};

// The speaker driven by interval-timer channel 2.
class SpeakerService {
 public:
  virtual ~SpeakerService() = default;
  // Starts a square wave of toneHz(divisor) (timer_ticks.h); it sounds
  // until toneOff.
  virtual void toneOn(std::uint16_t divisor) = 0;
  virtual void toneOff() = 0;
};

// File services of the current directory.
class DiskService {
 public:
  virtual ~DiskService() = default;
  // Free allocation units (file-system blocks) of the current directory's
  // file system available to the program.
  virtual std::uint64_t freeClusters() = 0;
  // Replaces the file `name` in the current directory by `data` so that the
  // old file stays intact unless the new one was written in full: false on
  // any failure, and then nothing has changed.
  virtual bool replaceFile(const std::string& name, std::string_view data) = 0;
};

// The set of services one back end provides, and the display it shows.
class Platform {
 public:
  virtual ~Platform() = default;
  VgaAdapter& vga() { return vga_; }
  const VgaAdapter& vga() const { return vga_; }
  virtual KeyboardService& keyboard() = 0;
  virtual TimerService& timer() = 0;
  virtual SpeakerService& speaker() = 0;
  virtual DiskService& disk() = 0;
  // Start-up display check: opens whatever shows the picture. False when no
  // 640x480 16-colour picture can be shown (the program then halts).
  virtual bool openDisplay() = 0;
  // Called once at the very end: gives the user back the display as it was
  // (closes the window). The picture is no longer shown afterwards.
  virtual void restoreDisplay() = 0;
  // Texts of the exit report for a user who cannot see the picture.
  virtual void consoleMessage(std::string_view line) = 0;

 private:
  VgaAdapter vga_;
};

}  // namespace orbivex

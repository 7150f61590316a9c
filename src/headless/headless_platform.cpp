// SPDX-License-Identifier: GPL-2.0-or-later
#include "headless/headless_platform.h"

#include <algorithm>
#include <cstdio>

#include "platform/timer_ticks.h"
#include "posix/posix_files.h"

namespace orbivex {

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptEvent> script) { addEvents(script); }

void HeadlessPlatform::addEvents(const std::vector<ScriptEvent>& events) { script_.add(events); }

bool HeadlessPlatform::addScript(std::string_view notation) {
  KeyScript parsed = parseKeyScript(notation);
  if (!parsed.error.empty()) return false;
  addEvents(parsed.events);
  return true;
}

void HeadlessPlatform::consoleMessage(std::string_view line) {
  consoleLines_.emplace_back(line);
  if (echoConsole_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

bool HeadlessPlatform::keyWaiting() {
  if (pollObserver_) pollObserver_();
  if (script_.empty()) {
    if (pollTookEvent_) {
      pollTookEvent_ = false;
      return false;
    }
    throw ScriptExhausted{};
  }
  pollTookEvent_ = false;
  return script_.headIs(ScriptEvent::Kind::Key);
}

KeyCode HeadlessPlatform::readKeystroke() {
  for (;;) {
    switch (script_.skipToKeyOrWait()) {
      case ScriptQueue::Head::Empty:
        throw ScriptExhausted{};
      case ScriptQueue::Head::Key:
        return script_.takeKey();
      case ScriptQueue::Head::Wait:
        passTime(script_.headWaitMicros());
        break;
    }
  }
}

std::uint16_t HeadlessPlatform::extendedShiftStates() {
  if (!script_.headIs(ScriptEvent::Kind::Hold)) return 0;
  pollTookEvent_ = true;
  return script_.takeHeldShifts();
}

std::uint8_t HeadlessPlatform::controllerByte() {
  const std::optional<std::uint8_t> byte = script_.takeControllerByte();
  if (!byte) return 0;
  pollTookEvent_ = true;
  return *byte;
}

std::uint32_t HeadlessPlatform::tickCount() { return static_cast<std::uint32_t>(ticksAtMicros(nowMicros_)); }

void HeadlessPlatform::passTime(std::uint64_t micros) {
  // Scripted waits at the head run down with the time; the clock moves by
  // all of it either way.
  script_.spendWaits(micros);
  nowMicros_ += micros;
}

void HeadlessPlatform::waitMicroseconds(std::uint32_t micros) { passTime(micros); }

void HeadlessPlatform::idleUntilTick(std::uint32_t tick) {
  if (idleObserver_) idleObserver_();
  for (;;) {
    const ScriptQueue::Head head = script_.skipToKeyOrWait();
    if (head == ScriptQueue::Head::Empty) throw ScriptExhausted{};
    if (head == ScriptQueue::Head::Key) return;
    if (ticksAtMicros(nowMicros_) >= tick) return;
    const std::uint64_t due = microsOfTick(tick) - nowMicros_;
    passTime(std::min(due, script_.headWaitMicros()));
    if (ticksAtMicros(nowMicros_) >= tick) return;
  }
}

void HeadlessPlatform::waitForKeyboardChange(std::uint32_t stepMicros, std::uint32_t maxMicros) {
  // Only the script changes what the keyboard shows, and while a scripted
  // wait stands at its head a poll would see nothing new: those polls are
  // left out, the clock still moving step by step as they would have had it.
  const std::uint32_t steps = stepMicros == 0 ? 1 : std::max<std::uint32_t>(1, maxMicros / stepMicros);
  for (std::uint32_t k = 0; k < steps; ++k) {
    passTime(stepMicros);
    if (!script_.headIs(ScriptEvent::Kind::Wait)) return;
  }
}

void HeadlessPlatform::toneOn(std::uint16_t divisor) {
  // A long scripted run must not grow without bound: keep the recent tones.
  if (tones_.size() == kToneLogSize) tones_.pop_front();
  tones_.push_back({nowMicros_, 0, toneHz(divisor)});
  ++toneCount_;
}

void HeadlessPlatform::toneOff() {
  if (!tones_.empty() && tones_.back().endMicros == 0) tones_.back().endMicros = nowMicros_;
}

std::uint64_t HeadlessPlatform::freeClusters() {
  if (freeOverride_) return *freeOverride_;
  return freeBlocksOf(directory_);
}

bool HeadlessPlatform::replaceFile(const std::string& name, std::string_view data) {
  return replaceFileAtomically(directory_, name, data);
}

}  // namespace orbivex

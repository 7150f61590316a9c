/*
 * Stands in for the machine with a scripted one: keys, waits, shift states and controller bytes
 * queue in script_ and are consumed from the front. The clock is simulated, and nowMicros_ moves
 * only in passTime, which also uses up scripted waits. Events keep their order, so a key behind a
 * wait is not seen until that wait has run out. When a key is wanted and the script is empty,
 * ScriptExhausted is thrown instead of blocking.
 */
#include "display/platform/headless/headless_platform.h"

#include <algorithm>
#include <cstdio>

#include "display/platform/posix_files.h"

namespace orbivex {

namespace {
constexpr std::uint64_t kTimerClock = 1193182;
// One tick is 65536 periods of the timer clock, about 18.2 ticks a second; one simulated second
// therefore gives 18.
constexpr std::uint64_t kMicrosPerTickNumerator = 65536ULL * 1000000ULL;  // ticks = us * clock / this

std::uint64_t ticksAt(std::uint64_t micros) { return micros * kTimerClock / kMicrosPerTickNumerator; }
// First microsecond at which the tick count has reached `tick`.
std::uint64_t microsOfTick(std::uint64_t tick) {
  // Rounds up so that ticksAt of the result is never one short: tick 1 falls at 54925.4 us, and
  // 54925 would still count as tick 0, while 54926 gives 1.
  return (tick * kMicrosPerTickNumerator + kTimerClock - 1) / kTimerClock;
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(std::vector<ScriptEvent> script) { addEvents(script); }

// Events go to the back of the queue, so several scripts run one after another. The milliseconds
// are widened to 64 bits before the multiplication, since 5,000,000 ms is already more
// microseconds than 32 bits hold.
void HeadlessPlatform::addEvents(const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& e : events)
    script_.push_back({e, e.kind == ScriptEvent::Kind::Wait ? std::uint64_t{e.millis} * 1000 : 0});
}

bool HeadlessPlatform::addScript(std::string_view notation) {
  KeyScript parsed = parseKeyScript(notation);
  // On an error the queue is left as it was, without the events parsed before the mistake.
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
    // A shift state or controller byte may have been the last event. The poll after it answers "no
    // key" once, so the caller can act on what it read before the next poll throws.
    if (pollTookEvent_) {
      pollTookEvent_ = false;
      return false;
    }
    throw ScriptExhausted{};
  }
  pollTookEvent_ = false;
  return script_.front().event.kind == ScriptEvent::Kind::Key;
}

KeyCode HeadlessPlatform::readKeystroke() {
  for (;;) {
    if (script_.empty()) throw ScriptExhausted{};
    Pending& head = script_.front();
    switch (head.event.kind) {
      case ScriptEvent::Kind::Key: {
        // Copied before the pop, because head refers to the element that pop_front destroys.
        const KeyCode k = head.event.key;
        script_.pop_front();
        return k;
      }
      case ScriptEvent::Kind::Wait:
        // Using the whole remainder also removes the wait from the queue, even one of zero length,
        // so the loop goes on to the next event.
        passTime(head.remainingMicros);
        break;
      default:  // a held key nobody polled is released unseen
        script_.pop_front();
        break;
    }
  }
}

std::uint16_t HeadlessPlatform::extendedShiftStates() {
  // The event is removed as it is read, so one Hold answers exactly one poll and the next poll
  // sees whatever follows it.
  if (!script_.empty() && script_.front().event.kind == ScriptEvent::Kind::Hold) {
    const std::uint16_t bits = script_.front().event.shiftBits;
    script_.pop_front();
    pollTookEvent_ = true;
    return bits;
  }
  return 0;
}

std::uint8_t HeadlessPlatform::controllerByte() {
  if (!script_.empty() && script_.front().event.kind == ScriptEvent::Kind::Controller) {
    const std::uint8_t byte = script_.front().event.controllerByte;
    script_.pop_front();
    pollTookEvent_ = true;
    return byte;
  }
  return 0;
}

std::uint32_t HeadlessPlatform::tickCount() { return static_cast<std::uint32_t>(ticksAt(nowMicros_)); }

// With a 30 ms wait at the head, passing 50 ms uses up the wait first; if a key follows, the last
// 20 ms move only the clock and the key stays queued.
void HeadlessPlatform::passTime(std::uint64_t micros) {
  while (micros > 0) {
    if (!script_.empty() && script_.front().event.kind == ScriptEvent::Kind::Wait) {
      Pending& head = script_.front();
      const std::uint64_t step = std::min(micros, head.remainingMicros);
      head.remainingMicros -= step;
      nowMicros_ += step;
      micros -= step;
      if (head.remainingMicros == 0) script_.pop_front();
    } else {
      nowMicros_ += micros;
      micros = 0;
    }
  }
  // A wait of zero length at the head is over as soon as it is reached.
  while (!script_.empty() && script_.front().event.kind == ScriptEvent::Kind::Wait &&
         script_.front().remainingMicros == 0)
    script_.pop_front();
}

void HeadlessPlatform::waitMicroseconds(std::uint32_t micros) { passTime(micros); }

// Returns at whichever comes first, a key at the head of the script or the requested tick.
void HeadlessPlatform::idleUntilTick(std::uint32_t tick) {
  if (idleObserver_) idleObserver_();
  for (;;) {
    if (script_.empty()) throw ScriptExhausted{};
    Pending& head = script_.front();
    if (head.event.kind == ScriptEvent::Kind::Key) return;
    if (head.event.kind != ScriptEvent::Kind::Wait) {
      script_.pop_front();  // shift keys and controller bytes mean nothing here
      continue;
    }
    if (ticksAt(nowMicros_) >= tick) return;
    const std::uint64_t due = microsOfTick(tick) - nowMicros_;
    // Taking the smaller of the two keeps the clock from running past the moment when a key behind
    // this wait becomes due.
    passTime(std::min(due, head.remainingMicros));
    if (ticksAt(nowMicros_) >= tick) return;
  }
}

void HeadlessPlatform::toneOn(std::uint16_t divisor) {
  // A long scripted run must not grow without bound: keep the recent tones.
  if (tones_.size() == kToneLogSize) tones_.pop_front();
  // An end time of 0 marks a tone that is still sounding, which toneOff looks for. A divisor of 0
  // is logged as 0 Hz to avoid the division.
  tones_.push_back({nowMicros_, 0, divisor ? static_cast<double>(kTimerClock) / divisor : 0.0});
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

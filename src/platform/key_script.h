// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Scripted keystrokes: the notation that --keys and --keys-file take.
// Plain characters are keystrokes with their US-keyboard scan codes; named
// keys go in angle brackets (<Enter>, <F5>, <A-x>, <RShift>, <wait:250>, ...).

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orbivex {

struct ScriptEvent {
  enum class Kind : std::uint8_t {
    Key,         // a keystroke into the buffer
    Wait,        // the clock moves `millis` while the program waits
    Hold,        // `shiftBits` held for one poll of the extended shift states
    Controller,  // the controller's last byte is `controllerByte` for one poll
  };
  Kind kind = Kind::Key;
  KeyCode key{};
  std::uint32_t millis = 0;
  std::uint16_t shiftBits = 0;
  std::uint8_t controllerByte = 0;
};

struct KeyScript {
  std::vector<ScriptEvent> events;
  std::string error;  // empty when the whole text was understood
};

// A key the notation names in angle brackets, as the physical key (its USB
// HID usage) a person presses for it, with Alt held for `alt`. The event it
// gives is that key's in the PC keyboard table: a keystroke, a held shift
// state, or the controller byte of a key without a keystroke. Beside this
// table the notation has patterns: <F1>..<F12>, <A-letter>, <lt> (the '<'
// character) and <wait:ms>.
struct ScriptKeyName {
  std::string_view name;
  int usage = 0;
  bool alt = false;
};
std::span<const ScriptKeyName> scriptKeyNames();

// Every name the notation takes in angle brackets but <wait:ms>: the
// table's, then those of its patterns (<F1>..<F12>, <A-a>..<A-z> and their
// capitals, <lt>), for tools that type scripts in other ways (the browser
// tests). <lt> types the character '<' (`character`); every other name
// presses the physical key `usage`, with Alt held for `alt`.
struct NotationName {
  std::string name;
  int usage = 0;
  bool alt = false;
  char character = 0;
};
std::vector<NotationName> notationNames();

// Parses the notation; on the first unknown name or unclosed '<' the result
// holds an error naming it and the events parsed so far must not be used.
KeyScript parseKeyScript(std::string_view text);

}  // namespace orbivex

namespace orbivex {

// The scripted events still to come, as a back end plays them: keystrokes
// are taken at the head, a held key or controller byte shows for one poll,
// and waits run down as the program's waiting time passes.
class ScriptQueue {
 public:
  void add(const std::vector<ScriptEvent>& events);
  bool empty() const { return pending_.empty(); }
  void clear() { pending_.clear(); }
  // True when the head is of the given kind (false when empty).
  bool headIs(ScriptEvent::Kind kind) const { return !pending_.empty() && pending_.front().event.kind == kind; }
  // Removes and returns the head; call only when headIs(Key).
  KeyCode takeKey();
  // The shift bits of a held key at the head, taken; 0 when there is none.
  std::uint16_t takeHeldShifts();
  // The controller byte at the head, taken, if there is one.
  std::optional<std::uint8_t> takeControllerByte();
  // Removes the head (a held key or byte nobody polled is released unseen).
  void dropHead();
  // What a back end waiting for a key finds: the held keys and controller
  // bytes at the head, which nobody polled, are dropped (released unseen);
  // then a key to take, a wait to let pass, or nothing is left.
  enum class Head { Empty, Key, Wait };
  Head skipToKeyOrWait();
  // Time left of the wait at the head; 0 when the head is no wait.
  std::uint64_t headWaitMicros() const;
  // Lets waits at the head run down by `micros` and drops the finished ones;
  // returns the part of `micros` that no wait took.
  std::uint64_t spendWaits(std::uint64_t micros);

 private:
  struct Pending {
    ScriptEvent event;
    std::uint64_t remainingMicros = 0;
  };
  // Keeps the queue from starting with a wait that is already over, so a
  // wait at the head always has time left.
  void dropFinishedWaits();
  void pop();
  std::deque<Pending> pending_;
};

}  // namespace orbivex

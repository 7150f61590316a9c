// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/key_codes.h"
#include "platform/outside_text.h"
#include "platform/pc_keyboard.h"

namespace orbivex {

namespace {

struct NamedKey {
  std::string_view name;
  ScriptEvent event;
};

ScriptEvent key(std::uint8_t ch, std::uint8_t scan) {
  ScriptEvent e;
  e.key = {ch, scan};
  return e;
}
ScriptEvent hold(std::uint16_t bits) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Hold;
  e.shiftBits = bits;
  return e;
}
ScriptEvent controller(std::uint8_t byte) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Controller;
  e.controllerByte = byte;
  return e;
}

// The keystroke of physical key `u` pressed with modifiers `m` and nothing
// else, as the PC keyboard table gives it.
ScriptEvent pressed(int u, const pckeys::Modifiers& m = {}) {
  const pckeys::Translation t = pckeys::translateKey(u, m, 0);
  return key(t.key.character, t.key.scan);
}

std::optional<ScriptEvent> namedKey(std::string_view name) {
  using namespace shiftbits;
  namespace usage = pckeys::usage;
  // The grey keys by name, and the keypad keys they share their scan codes
  // with (with Num Lock off: "k" before the name).
  struct Grey {
    std::string_view suffix;
    int grey;
    int keypad;
  };
  static constexpr Grey kGrey[] = {
      {"Up", usage::kUp, usage::kKp1 + 7},         {"Down", usage::kDown, usage::kKp1 + 1},
      {"Left", usage::kLeft, usage::kKp1 + 3},     {"Right", usage::kRight, usage::kKp1 + 5},
      {"Home", usage::kHome, usage::kKp1 + 6},     {"End", usage::kEnd, usage::kKp1},
      {"PgUp", usage::kPageUp, usage::kKp1 + 8},   {"PgDn", usage::kPageDown, usage::kKp1 + 2},
      {"Ins", usage::kInsert, usage::kKp0},        {"Del", usage::kDelete, usage::kKpPeriod}};
  if (name == "Enter") return pressed(usage::kEnter);
  if (name == "Esc") return pressed(usage::kEscape);
  if (name == "BS") return pressed(usage::kBackspace);
  if (name == "Tab") return pressed(usage::kTab);
  if (name == "lt") return key('<', pckeys::usKeystroke('<')->scan);
  for (const Grey& g : kGrey) {
    if (name == g.suffix) return pressed(g.grey);
    if (name.size() == g.suffix.size() + 1 && name[0] == 'k' && name.substr(1) == g.suffix) return pressed(g.keypad);
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12) return pressed(usage::kF1 + n - 1);
  }
  if (name.size() == 3 && name.substr(0, 2) == "A-" && std::isalpha(static_cast<unsigned char>(name[2]))) {
    pckeys::Modifiers alt;
    alt.leftAlt = true;
    const auto letter = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[2])));
    return pressed(pckeys::usKeyOf(letter)->usage, alt);
  }
  if (name == "RShift") return hold(kRightShift);
  if (name == "LShift") return hold(kLeftShift);
  if (name == "RCtrl") return hold(kRightCtrl | kEitherCtrl);
  if (name == "LCtrl") return hold(kLeftCtrl | kEitherCtrl);
  if (name == "RAlt") return hold(kRightAlt | kEitherAlt);
  if (name == "LAlt") return hold(kLeftAlt | kEitherAlt);
  if (name == "Caps") return hold(kCapsHeld);
  if (name == "Num") return hold(kNumHeld);
  if (name == "Scroll") return hold(kScrollHeld);
  if (name == "SysRq") return hold(kSysReqHeld);
  if (name == "Win") return controller(controller::kLeftWindows);
  if (name == "Menu") return controller(controller::kMenu);
  if (name.substr(0, 5) == "wait:") {
    std::uint32_t ms = 0;
    const char* first = name.data() + 5;
    const char* last = name.data() + name.size();
    auto [p, ec] = std::from_chars(first, last, ms);
    if (first != last && ec == std::errc() && p == last) {
      ScriptEvent e;
      e.kind = ScriptEvent::Kind::Wait;
      e.millis = ms;
      return e;
    }
  }
  return std::nullopt;
}

}  // namespace

KeyScript parseKeyScript(std::string_view text) {
  KeyScript script;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) {
        script.error = "unclosed '<' at position " + std::to_string(i + 1) + " of the key script";
        return script;
      }
      const std::string_view name = text.substr(i + 1, close - i - 1);
      const auto event = namedKey(name);
      if (!event) {
        script.error = "unknown key name <" + escapedText(name) + "> in the key script";
        return script;
      }
      script.events.push_back(*event);
      i = close + 1;
      continue;
    }
    const auto keystroke = pckeys::usKeystroke(ch);
    if (!keystroke) {
      script.error = "character code " + std::to_string(ch) + " has no key in the key script";
      return script;
    }
    ScriptEvent e;
    e.key = *keystroke;
    script.events.push_back(e);
    ++i;
  }
  return script;
}

}  // namespace orbivex

namespace orbivex {

void ScriptQueue::add(const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& e : events)
    pending_.push_back({e, e.kind == ScriptEvent::Kind::Wait ? std::uint64_t{e.millis} * 1000 : 0});
  dropFinishedWaits();
}

void ScriptQueue::pop() {
  pending_.pop_front();
  dropFinishedWaits();
}

void ScriptQueue::dropHead() { pop(); }

KeyCode ScriptQueue::takeKey() {
  const KeyCode k = pending_.front().event.key;
  pop();
  return k;
}

std::uint16_t ScriptQueue::takeHeldShifts() {
  if (!headIs(ScriptEvent::Kind::Hold)) return 0;
  const std::uint16_t bits = pending_.front().event.shiftBits;
  pop();
  return bits;
}

std::optional<std::uint8_t> ScriptQueue::takeControllerByte() {
  if (!headIs(ScriptEvent::Kind::Controller)) return std::nullopt;
  const std::uint8_t byte = pending_.front().event.controllerByte;
  pop();
  return byte;
}

std::uint64_t ScriptQueue::headWaitMicros() const {
  return headIs(ScriptEvent::Kind::Wait) ? pending_.front().remainingMicros : 0;
}

std::uint64_t ScriptQueue::spendWaits(std::uint64_t micros) {
  while (micros > 0 && headIs(ScriptEvent::Kind::Wait)) {
    Pending& head = pending_.front();
    const std::uint64_t step = std::min(micros, head.remainingMicros);
    head.remainingMicros -= step;
    micros -= step;
    if (head.remainingMicros == 0) pending_.pop_front();
  }
  dropFinishedWaits();  // also those that were already over
  return micros;
}

void ScriptQueue::dropFinishedWaits() {
  // A wait of zero length is over as soon as it is reached.
  while (headIs(ScriptEvent::Kind::Wait) && pending_.front().remainingMicros == 0) pending_.pop_front();
}

}  // namespace orbivex

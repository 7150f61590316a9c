// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/outside_text.h"

namespace orbivex {

namespace {

// Scan code of the key that types each printable ASCII character on a US
// keyboard (shifted characters share the scan code of their key).
constexpr std::uint8_t usScanCode(unsigned char ch) {
  constexpr std::string_view rows[] = {
      "1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
  constexpr std::string_view shifted[] = {
      "!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
  constexpr std::uint8_t firstScan[] = {0x02, 0x10, 0x1E, 0x2B};
  if (ch == ' ') return 0x39;
  for (int r = 0; r < 4; ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      if (rows[r][i] == ch || shifted[r][i] == ch) return static_cast<std::uint8_t>(firstScan[r] + i);
    }
  }
  return 0;
}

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

std::optional<ScriptEvent> namedKey(std::string_view name) {
  using namespace shiftbits;
  struct Grey {
    std::string_view suffix;
    std::uint8_t scan;
  };
  static constexpr Grey kGrey[] = {{"Up", 0x48},   {"Down", 0x50}, {"Left", 0x4B}, {"Right", 0x4D},
                                   {"Home", 0x47}, {"End", 0x4F},  {"PgUp", 0x49}, {"PgDn", 0x51},
                                   {"Ins", 0x52},  {"Del", 0x53}};
  if (name == "Enter") return key(0x0D, 0x1C);
  if (name == "Esc") return key(0x1B, 0x01);
  if (name == "BS") return key(0x08, 0x0E);
  if (name == "Tab") return key(0x09, 0x0F);
  if (name == "lt") return key('<', 0x33);
  for (const Grey& g : kGrey) {
    if (name == g.suffix) return key(0xE0, g.scan);
    if (name.size() == g.suffix.size() + 1 && name[0] == 'k' && name.substr(1) == g.suffix) return key(0x00, g.scan);
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12) {
      if (n <= 10) return key(0x00, static_cast<std::uint8_t>(0x3A + n));
      return key(0x00, static_cast<std::uint8_t>(0x85 + (n - 11)));
    }
  }
  if (name.size() == 3 && name.substr(0, 2) == "A-" && std::isalpha(static_cast<unsigned char>(name[2]))) {
    return key(0x00, usScanCode(static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name[2])))));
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
  if (name == "Win") return controller(0x5B);
  if (name == "Menu") return controller(0x5D);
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

std::optional<KeyCode> keystrokeForCharacter(unsigned char ch) {
  const std::uint8_t scan = usScanCode(ch);
  if (scan == 0) return std::nullopt;
  return KeyCode{ch, scan};
}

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
    const auto keystroke = keystrokeForCharacter(ch);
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

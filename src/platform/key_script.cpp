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

// Turns key-script text into events and holds them in a queue for playback. parseKeyScript walks
// the text, sending bracketed names to namedKey and other characters to the US layout lookup;
// namedKey tries the name table first and then the patterns. The key codes come from the PC
// keyboard table. ScriptQueue hands the events out from the head in order, with the time left of
// each wait beside it, and drops finished waits as they reach the head.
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
  // Layout key 0 matches no letter, so the codes come from the key's own row: X with left Alt
  // gives 00h with scan 2Dh.
  const pckeys::Translation t = pckeys::translateKey(u, m, 0);
  return key(t.key.character, t.key.scan);
}

namespace usage = pckeys::usage;

// The named keys: the fixed ones, the grey block, the keypad keys that share
// its scan codes (with Num Lock off: "k" before the name), the shift keys and
// those without a keystroke.
constexpr ScriptKeyName kScriptKeyNames[] = {
    {"Enter", usage::kEnter},
    {"Esc", usage::kEscape},
    {"BS", usage::kBackspace},
    {"Tab", usage::kTab},
    {"Up", usage::kUp},
    {"Down", usage::kDown},
    {"Left", usage::kLeft},
    {"Right", usage::kRight},
    {"Home", usage::kHome},
    {"End", usage::kEnd},
    {"PgUp", usage::kPageUp},
    {"PgDn", usage::kPageDown},
    {"Ins", usage::kInsert},
    {"Del", usage::kDelete},
    {"kUp", usage::kKp1 + 7},
    {"kDown", usage::kKp1 + 1},
    {"kLeft", usage::kKp1 + 3},
    {"kRight", usage::kKp1 + 5},
    {"kHome", usage::kKp1 + 6},
    {"kEnd", usage::kKp1},
    {"kPgUp", usage::kKp1 + 8},
    {"kPgDn", usage::kKp1 + 2},
    {"kIns", usage::kKp0},
    {"kDel", usage::kKpPeriod},
    {"RShift", usage::kRightShift},
    {"LShift", usage::kLeftShift},
    {"RCtrl", usage::kRightCtrl},
    {"LCtrl", usage::kLeftCtrl},
    {"RAlt", usage::kRightAlt},
    {"LAlt", usage::kLeftAlt},
    {"Caps", usage::kCapsLock},
    {"Num", usage::kNumLock},
    {"Scroll", usage::kScrollLock},
    {"SysRq", usage::kPrintScreen, true},  // Alt turns Print Screen into SysReq
    {"Win", usage::kLeftGui},
    {"Menu", usage::kApplication},
};

// The event of one named key: a shift key (and SysReq) is held for a poll,
// a key without a keystroke shows its controller byte, any other key is
// the keystroke the table gives it.
ScriptEvent eventOf(const ScriptKeyName& k) {
  const pckeys::KeyRow& row = pckeys::keyRow(k.usage);
  switch (row.group) {
    case pckeys::KeyGroup::Shift:
      return hold(row.heldBits);
    case pckeys::KeyGroup::PrintScreen:
      // Only a table entry with `alt` set gets the SysReq bits here.
      if (k.alt) return hold(row.heldBits);
      break;
    case pckeys::KeyGroup::Silent:
      return controller(row.make);
    default:
      break;
  }
  pckeys::Modifiers m;
  m.leftAlt = k.alt;
  // Num Lock is off in `m`, so kUp gives 00h with scan 48h, while the grey Up gives E0h with the
  // same scan.
  return pressed(k.usage, m);
}

// The patterns beside the table: <lt>, <F1>..<F12> and Alt with a letter.
constexpr std::string_view kLessThanName = "lt";
constexpr char kFunctionKeyPrefix = 'F';
constexpr int kFunctionKeys = 12;
constexpr std::string_view kAltPrefix = "A-";
constexpr std::string_view kWaitPrefix = "wait:";

std::optional<ScriptEvent> namedKey(std::string_view name) {
  for (const ScriptKeyName& k : kScriptKeyNames)
    if (name == k.name) return eventOf(k);
  // A bare '<' opens a name, so the character itself needs this one. It carries the scan code of
  // the US comma key, 33h.
  if (name == kLessThanName) return key('<', pckeys::usKeystroke('<')->scan);
  // <F1>..<F12> as written, no leading zero: F01 is no name.
  if (name.size() >= 2 && name[0] == kFunctionKeyPrefix && name[1] != '0') {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The number must use up the whole name and lie in 1 to 12, so F13 and F1x are refused. F12
    // gives usage 3Ah + 11 = 45h.
    if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= kFunctionKeys)
      return pressed(usage::kF1 + n - 1);
  }
  if (name.size() == kAltPrefix.size() + 1 && name.starts_with(kAltPrefix) &&
      std::isalpha(static_cast<unsigned char>(name.back()))) {
    pckeys::Modifiers alt;
    alt.leftAlt = true;
    // The case is folded, so <A-x> and <A-X> give the same event.
    const auto letter = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(name.back())));
    return pressed(pckeys::usKeyOf(letter)->usage, alt);
  }
  if (name.starts_with(kWaitPrefix)) {
    std::uint32_t ms = 0;
    const char* first = name.data() + kWaitPrefix.size();
    const char* last = name.data() + name.size();
    auto [p, ec] = std::from_chars(first, last, ms);
    // A wait without digits, with anything after them, or too large for 32 bits falls through to
    // nullopt and is reported as an unknown name.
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

std::span<const ScriptKeyName> scriptKeyNames() { return kScriptKeyNames; }

std::vector<NotationName> notationNames() {
  std::vector<NotationName> names;
  for (const ScriptKeyName& k : kScriptKeyNames) names.push_back({std::string(k.name), k.usage, k.alt, 0});
  // The patterns listed from here on must match what namedKey accepts, or a listed name would make
  // parseKeyScript fail.
  for (int n = 1; n <= kFunctionKeys; ++n)
    names.push_back({kFunctionKeyPrefix + std::to_string(n), usage::kF1 + n - 1, false, 0});
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const int u = pckeys::usKeyOf(static_cast<unsigned char>(letter))->usage;
    names.push_back({std::string(kAltPrefix) + letter, u, true, 0});
    names.push_back({std::string(kAltPrefix) + static_cast<char>(std::toupper(letter)), u, true, 0});
  }
  names.push_back({std::string(kLessThanName), 0, false, '<'});
  return names;
}

KeyScript parseKeyScript(std::string_view text) {
  KeyScript script;
  std::size_t i = 0;
  while (i < text.size()) {
    // Unsigned, so a byte above 7Fh shows in the error as 128 to 255 and not as a negative number.
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '<') {
      const std::size_t close = text.find('>', i + 1);
      if (close == std::string_view::npos) {
        // The position is that of the '<' itself, counted from 1.
        script.error = "unclosed '<' at position " + std::to_string(i + 1) + " of the key script";
        return script;
      }
      const std::string_view name = text.substr(i + 1, close - i - 1);
      const auto event = namedKey(name);
      if (!event) {
        // The name is escaped and cut short because it is shown just as the script wrote it. An
        // empty <> also ends here.
        script.error = "unknown key name <" + escapedText(name) + "> in the key script";
        return script;
      }
      script.events.push_back(*event);
      i = close + 1;
      continue;
    }
    // A '>' outside brackets is an ordinary character. A line feed has no key, so it stops the
    // parse with code 10; Enter has to be written as <Enter>.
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

// Milliseconds are widened to 64 bits before the multiplication, since a wait above 4294967 ms
// would overflow 32 bits as microseconds. New events go behind those still pending.
void ScriptQueue::add(const std::vector<ScriptEvent>& events) {
  for (const ScriptEvent& e : events)
    pending_.push_back({e, e.kind == ScriptEvent::Kind::Wait ? std::uint64_t{e.millis} * 1000 : 0});
  dropFinishedWaits();
}

// The queue must not be empty. The next event may be a wait of zero length, hence the second step.
void ScriptQueue::pop() {
  pending_.pop_front();
  dropFinishedWaits();
}

void ScriptQueue::dropHead() { pop(); }

// Only held keys and controller bytes reach the pop, and each round removes one event, so the loop
// ends. A key or wait that is found stays at the head for the caller to take or spend.
ScriptQueue::Head ScriptQueue::skipToKeyOrWait() {
  for (;;) {
    if (pending_.empty()) return Head::Empty;
    if (headIs(ScriptEvent::Kind::Key)) return Head::Key;
    if (headIs(ScriptEvent::Kind::Wait)) return Head::Wait;
    pop();
  }
}

KeyCode ScriptQueue::takeKey() {
  // Copied before the pop, which destroys the element it comes from.
  const KeyCode k = pending_.front().event.key;
  pop();
  return k;
}

// Taking the bits removes the event, so the next poll no longer sees the key held. Any other kind
// at the head stays where it is.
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

// One call can finish several waits but stops at the first event of another kind. With waits of
// 200 and 250 microseconds at the head, spending 300 ends the first, leaves 150 of the second and
// returns 0; with the first wait alone it returns 100.
std::uint64_t ScriptQueue::spendWaits(std::uint64_t micros) {
  while (micros > 0 && headIs(ScriptEvent::Kind::Wait)) {
    Pending& head = pending_.front();
    const std::uint64_t step = std::min(micros, head.remainingMicros);
    head.remainingMicros -= step;
    micros -= step;
    if (head.remainingMicros == 0) pending_.pop_front();
  }
  // If the time runs out exactly as one wait ends, the loop stops before it looks at a zero wait
  // behind it.
  dropFinishedWaits();  // also those that were already over
  return micros;
}

// Without this, skipToKeyOrWait could report a wait for which headWaitMicros gives 0.
void ScriptQueue::dropFinishedWaits() {
  // A wait of zero length is over as soon as it is reached.
  while (headIs(ScriptEvent::Kind::Wait) && pending_.front().remainingMicros == 0) pending_.pop_front();
}

}  // namespace orbivex

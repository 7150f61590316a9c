// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_key_codes.h"

#include <cstdint>

#include "platform/key_codes.h"

namespace orbivex::webkeys {

namespace {

namespace u = pckeys::usage;

// Two names stand for the same key in older browsers ("OSLeft" for "MetaLeft").
constexpr CodeUsage kNamedKeyTable[] = {
    {"Enter", u::kEnter},
    {"Escape", u::kEscape},
    {"Backspace", u::kBackspace},
    {"Tab", u::kTab},
    {"Space", u::kSpace},
    {"Minus", u::kMinus},
    {"Equal", u::kEquals},
    {"BracketLeft", u::kLeftBracket},
    {"BracketRight", u::kRightBracket},
    {"Backslash", u::kBackslash},
    {"IntlHash", u::kNonUsHash},
    {"Semicolon", u::kSemicolon},
    {"Quote", u::kApostrophe},
    {"Backquote", u::kGrave},
    {"Comma", u::kComma},
    {"Period", u::kPeriod},
    {"Slash", u::kSlash},
    {"CapsLock", u::kCapsLock},
    {"PrintScreen", u::kPrintScreen},
    {"ScrollLock", u::kScrollLock},
    {"Pause", u::kPause},
    {"Insert", u::kInsert},
    {"Home", u::kHome},
    {"PageUp", u::kPageUp},
    {"Delete", u::kDelete},
    {"End", u::kEnd},
    {"PageDown", u::kPageDown},
    {"ArrowRight", u::kRight},
    {"ArrowLeft", u::kLeft},
    {"ArrowDown", u::kDown},
    {"ArrowUp", u::kUp},
    {"NumLock", u::kNumLock},
    {"NumpadDivide", u::kKpDivide},
    {"NumpadMultiply", u::kKpMultiply},
    {"NumpadSubtract", u::kKpMinus},
    {"NumpadAdd", u::kKpPlus},
    {"NumpadEnter", u::kKpEnter},
    {"Numpad1", u::kKp1},
    {"Numpad2", u::kKp1 + 1},
    {"Numpad3", u::kKp1 + 2},
    {"Numpad4", u::kKp1 + 3},
    {"Numpad5", u::kKp1 + 4},
    {"Numpad6", u::kKp1 + 5},
    {"Numpad7", u::kKp1 + 6},
    {"Numpad8", u::kKp1 + 7},
    {"Numpad9", u::kKp1 + 8},
    {"Numpad0", u::kKp0},
    {"NumpadDecimal", u::kKpPeriod},
    {"IntlBackslash", u::kNonUsBackslash},
    {"ContextMenu", u::kApplication},
    {"Power", u::kPower},
    {"NumpadEqual", u::kKpEquals},
    {"IntlRo", u::kInternational1},
    {"KanaMode", u::kInternational2},
    {"IntlYen", u::kInternational3},
    {"Convert", u::kInternational4},
    {"NonConvert", u::kInternational5},
    {"ControlLeft", u::kLeftCtrl},
    {"ShiftLeft", u::kLeftShift},
    {"AltLeft", u::kLeftAlt},
    {"MetaLeft", u::kLeftGui},
    {"OSLeft", u::kLeftGui},
    {"ControlRight", u::kRightCtrl},
    {"ShiftRight", u::kRightShift},
    {"AltRight", u::kRightAlt},
    {"MetaRight", u::kRightGui},
    {"OSRight", u::kRightGui},
};

}  // namespace

// A view of the static table, not a copy: it stays valid for the whole run, and usageOfCode
// searches the same entries.
std::span<const CodeUsage> namedKeys() { return kNamedKeyTable; }

namespace {

constexpr bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The number after "F" of a function key name, 0 when it is none.
int functionKeyNumber(std::string_view code) {
  // At most two characters may follow the "F", so n stays at 99 or below and cannot overflow; "F"
  // alone and "F100" both give 0.
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    // One character that is no digit refuses the whole name, so "Fn" gives 0 and not a partly read
    // number.
    if (c < '0' || c > '9') return 0;
    // "F12" gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

int usageOfCode(std::string_view code) {
  // The exact length keeps longer names that begin with "Key" out. The letters' usages run on from
  // A, so "KeyC" gives kA + 2.
  if (code.size() == 4 && startsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return u::kA + (code[3] - 'A');
  // In the HID table 0 comes after 9, not before 1, so it needs a case of its own; "Digit7" gives
  // k1 + 6.
  if (code.size() == 6 && startsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9')
    return code[5] == '0' ? u::k0 : u::k1 + (code[5] - '1');
  const int f = functionKeyNumber(code);
  // HID keeps F1 to F12 and F13 to F24 in two separate runs, so each has its own base: "F14" gives
  // kF13 + 1. A number beyond 24 falls through to the table, which has no such name, and ends as
  // 0.
  if (f >= 1 && f <= 12) return u::kF1 + (f - 1);
  if (f >= 13 && f <= 24) return u::kF13 + (f - 13);
  // The whole name must match. Both spellings of a key lead to one usage: "OSLeft" and "MetaLeft"
  // give kLeftGui.
  for (const CodeUsage& k : kNamedKeyTable)
    if (k.code == code) return k.usage;
  // 0 stands for no key; the platform's keyEvent passes neither a press nor a release of it on as
  // a key.
  return 0;
}

}  // namespace orbivex::webkeys

// SPDX-License-Identifier: GPL-2.0-or-later
#include "web/web_key_codes.h"

#include <cstdint>

namespace orbivex::webkeys {

namespace {

struct CodeUsage {
  std::string_view code;
  std::uint8_t usage;
};

// Keys whose names are not a letter or digit with a common prefix. Two
// names stand for the same key in older browsers ("OSLeft" for "MetaLeft").
constexpr CodeUsage kNamedKeys[] = {
    {"Enter", 0x28},          {"Escape", 0x29},        {"Backspace", 0x2A},      {"Tab", 0x2B},
    {"Space", 0x2C},          {"Minus", 0x2D},         {"Equal", 0x2E},          {"BracketLeft", 0x2F},
    {"BracketRight", 0x30},   {"Backslash", 0x31},     {"IntlHash", 0x32},       {"Semicolon", 0x33},
    {"Quote", 0x34},          {"Backquote", 0x35},     {"Comma", 0x36},          {"Period", 0x37},
    {"Slash", 0x38},          {"CapsLock", 0x39},      {"PrintScreen", 0x46},    {"ScrollLock", 0x47},
    {"Pause", 0x48},          {"Insert", 0x49},        {"Home", 0x4A},           {"PageUp", 0x4B},
    {"Delete", 0x4C},         {"End", 0x4D},           {"PageDown", 0x4E},       {"ArrowRight", 0x4F},
    {"ArrowLeft", 0x50},      {"ArrowDown", 0x51},     {"ArrowUp", 0x52},        {"NumLock", 0x53},
    {"NumpadDivide", 0x54},   {"NumpadMultiply", 0x55}, {"NumpadSubtract", 0x56}, {"NumpadAdd", 0x57},
    {"NumpadEnter", 0x58},    {"Numpad1", 0x59},       {"Numpad2", 0x5A},        {"Numpad3", 0x5B},
    {"Numpad4", 0x5C},        {"Numpad5", 0x5D},       {"Numpad6", 0x5E},        {"Numpad7", 0x5F},
    {"Numpad8", 0x60},        {"Numpad9", 0x61},       {"Numpad0", 0x62},        {"NumpadDecimal", 0x63},
    {"IntlBackslash", 0x64},  {"ContextMenu", 0x65},   {"Power", 0x66},          {"NumpadEqual", 0x67},
    {"IntlRo", 0x87},         {"KanaMode", 0x88},      {"IntlYen", 0x89},        {"Convert", 0x8A},
    {"NonConvert", 0x8B},     {"ControlLeft", 0xE0},   {"ShiftLeft", 0xE1},      {"AltLeft", 0xE2},
    {"MetaLeft", 0xE3},       {"OSLeft", 0xE3},        {"ControlRight", 0xE4},   {"ShiftRight", 0xE5},
    {"AltRight", 0xE6},       {"MetaRight", 0xE7},     {"OSRight", 0xE7},
};

constexpr bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The number after "F" of a function key name, 0 when it is none.
int functionKeyNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

int usageOfCode(std::string_view code) {
  if (code.size() == 4 && startsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return 0x04 + (code[3] - 'A');
  if (code.size() == 6 && startsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9')
    return code[5] == '0' ? 0x27 : 0x1E + (code[5] - '1');
  const int f = functionKeyNumber(code);
  if (f >= 1 && f <= 12) return 0x3A + (f - 1);
  if (f >= 13 && f <= 24) return 0x68 + (f - 13);
  for (const CodeUsage& k : kNamedKeys)
    if (k.code == code) return k.usage;
  return 0;
}

}  // namespace orbivex::webkeys

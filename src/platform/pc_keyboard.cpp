// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pc_keyboard.h"

#include "platform/cp437.h"

namespace orbivex::pckeys {

namespace {

using KeyTable = std::array<KeyRow, usage::kCount>;

// The letters and the digits of the typing block.
constexpr void addLetterAndDigitKeys(KeyTable& t) {
  // Letters: scan codes in the order of the US keyboard rows.
  constexpr std::uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    const std::uint8_t s = letterScan[i];
    t[usage::kA + i] = {KeyGroup::Letter, s, s, 0, kNoScan, static_cast<std::uint8_t>(i + 1), s, s, 0};
  }
  // Digits 1-9, 0: scan 02h-0Bh; Alt gives 78h-81h.
  for (int i = 0; i < 10; ++i) {
    const auto s = static_cast<std::uint8_t>(0x02 + i);
    t[usage::k1 + i] = {KeyGroup::Typing, s, s, 0, kNoScan, 0, kNoScan, static_cast<std::uint8_t>(0x78 + i), 0};
  }
  t[usage::k1 + 1].ctrlScan = 0x03;  // Ctrl+2 is NUL
  t[usage::k1 + 5].ctrlCharacter = 0x1E;
  t[usage::k1 + 5].ctrlScan = 0x07;  // Ctrl+6 is RS
}

// The typing block's other keys that type a character of the layout.
constexpr void addPunctuationKeys(KeyTable& t) {
  auto typing = [&](int u, std::uint8_t scan, std::uint8_t alt, std::uint8_t ctrlCh = 0,
                    std::uint8_t ctrlScan = kNoScan) {
    t[u] = {KeyGroup::Typing, scan, scan, 0, kNoScan, ctrlCh, ctrlScan, alt, 0};
  };
  typing(usage::kMinus, 0x0C, 0x82, 0x1F, 0x0C);
  typing(usage::kEquals, 0x0D, 0x83);
  typing(usage::kLeftBracket, 0x1A, 0x1A, 0x1B, 0x1A);
  typing(usage::kRightBracket, 0x1B, 0x1B, 0x1D, 0x1B);
  typing(usage::kBackslash, 0x2B, 0x2B, 0x1C, 0x2B);
  typing(usage::kNonUsHash, 0x2B, 0x2B, 0x1C, 0x2B);
  typing(usage::kSemicolon, 0x27, 0x27);
  typing(usage::kApostrophe, 0x28, 0x28);
  typing(usage::kGrave, 0x29, 0x29);
  typing(usage::kComma, 0x33, 0x33);
  typing(usage::kPeriod, 0x34, 0x34);
  typing(usage::kSlash, 0x35, 0x35);
  typing(usage::kNonUsBackslash, 0x56, kNoScan);
  typing(usage::kInternational1, 0x73, kNoScan);
  typing(usage::kInternational3, 0x7D, kNoScan);
}

// Space, Enter, Esc, Backspace and Tab: the same character on every layout.
constexpr void addFixedKeys(KeyTable& t) {
  auto fixed = [&](int u, std::uint8_t ch, std::uint8_t scan, std::uint8_t shiftScan, std::uint8_t ctrlCh,
                   std::uint8_t ctrlScan,
                   std::uint8_t alt) { t[u] = {KeyGroup::Fixed, scan, scan, ch, shiftScan, ctrlCh, ctrlScan, alt, 0}; };
  fixed(usage::kSpace, 0x20, 0x39, kNoScan, 0x20, 0x39, kNoScan);  // Alt+Space stays a space
  fixed(usage::kEnter, 0x0D, 0x1C, kNoScan, 0x0A, 0x1C, 0x1C);
  fixed(usage::kEscape, 0x1B, 0x01, kNoScan, 0x1B, 0x01, 0x01);
  fixed(usage::kBackspace, 0x08, 0x0E, kNoScan, 0x7F, 0x0E, 0x0E);
  fixed(usage::kTab, 0x09, 0x0F, 0x0F, 0x00, 0x94, 0xA5);  // Shift+Tab is 00h/0Fh
}

// F1-F12.
constexpr void addFunctionKeys(KeyTable& t) {
  // F1-F10: 3Bh-44h, Shift 54h-5Dh, Ctrl 5Eh-67h, Alt 68h-71h; F11/F12 apart.
  for (int i = 0; i < 10; ++i) {
    const auto s = static_cast<std::uint8_t>(0x3B + i);
    t[usage::kF1 + i] = {KeyGroup::Function,
                         s,
                         s,
                         0,
                         static_cast<std::uint8_t>(0x54 + i),
                         0,
                         static_cast<std::uint8_t>(0x5E + i),
                         static_cast<std::uint8_t>(0x68 + i),
                         0};
  }
  t[usage::kF1 + 10] = {KeyGroup::Function, 0x85, 0x57, 0, 0x87, 0, 0x89, 0x8B, 0};
  t[usage::kF1 + 11] = {KeyGroup::Function, 0x86, 0x58, 0, 0x88, 0, 0x8A, 0x8C, 0};
}

// The grey cursor block.
constexpr void addGreyKeys(KeyTable& t) {
  // The grey block: E0h with the keypad's scan, Ctrl and Alt codes of their own.
  auto grey = [&](int u, std::uint8_t scan, std::uint8_t ctrlScan, std::uint8_t alt) {
    t[u] = {KeyGroup::Grey, scan, scan, 0xE0, kNoScan, 0xE0, ctrlScan, alt, 0};
  };
  grey(usage::kHome, 0x47, 0x77, 0x97);
  grey(usage::kUp, 0x48, 0x8D, 0x98);
  grey(usage::kPageUp, 0x49, 0x84, 0x99);
  grey(usage::kLeft, 0x4B, 0x73, 0x9B);
  grey(usage::kRight, 0x4D, 0x74, 0x9D);
  grey(usage::kEnd, 0x4F, 0x75, 0x9F);
  grey(usage::kDown, 0x50, 0x91, 0xA0);
  grey(usage::kPageDown, 0x51, 0x76, 0xA1);
  grey(usage::kInsert, 0x52, 0x92, 0xA2);
  grey(usage::kDelete, 0x53, 0x93, 0xA3);
}

// The numeric keypad.
constexpr void addKeypadKeys(KeyTable& t) {
  // Keypad digits 1-9, 0 and the full stop.
  auto keypad = [&](int u, std::uint8_t ch, std::uint8_t scan, std::uint8_t ctrlScan) {
    t[u] = {KeyGroup::Keypad, scan, scan, ch, kNoScan, 0, ctrlScan, kNoScan, 0};
  };
  keypad(usage::kKp1 + 0, '1', 0x4F, 0x75);
  keypad(usage::kKp1 + 1, '2', 0x50, 0x91);
  keypad(usage::kKp1 + 2, '3', 0x51, 0x76);
  keypad(usage::kKp1 + 3, '4', 0x4B, 0x73);
  keypad(usage::kKp1 + 4, '5', 0x4C, 0x8F);
  keypad(usage::kKp1 + 5, '6', 0x4D, 0x74);
  keypad(usage::kKp1 + 6, '7', 0x47, 0x77);
  keypad(usage::kKp1 + 7, '8', 0x48, 0x8D);
  keypad(usage::kKp1 + 8, '9', 0x49, 0x84);
  keypad(usage::kKp0, '0', 0x52, 0x92);
  keypad(usage::kKpPeriod, '.', 0x53, 0x93);
  auto keypadFixed = [&](int u, std::uint8_t ch, std::uint8_t scan, std::uint8_t make, std::uint8_t ctrlCh,
                         std::uint8_t ctrlScan, std::uint8_t alt) {
    t[u] = {KeyGroup::KeypadFixed, scan, make, ch, kNoScan, ctrlCh, ctrlScan, alt, 0};
  };
  keypadFixed(usage::kKpDivide, '/', 0xE0, 0x35, 0x00, 0x95, 0xA4);
  keypadFixed(usage::kKpMultiply, '*', 0x37, 0x37, 0x00, 0x96, 0x37);
  keypadFixed(usage::kKpMinus, '-', 0x4A, 0x4A, 0x00, 0x8E, 0x4A);
  keypadFixed(usage::kKpPlus, '+', 0x4E, 0x4E, 0x00, 0x90, 0x4E);
  keypadFixed(usage::kKpEnter, 0x0D, 0xE0, 0x1C, 0x0A, 0xE0, 0xA6);
}

// The shift and lock keys: held, no keystroke.
constexpr void addShiftKeys(KeyTable& t) {
  using namespace shiftbits;
  auto held = [&](int u, std::uint8_t make, std::uint16_t bits) {
    t[u] = {KeyGroup::Shift, 0, make, 0, kNoScan, 0, kNoScan, kNoScan, bits};
  };
  held(usage::kLeftShift, 0x2A, kLeftShift);
  held(usage::kRightShift, 0x36, kRightShift);
  held(usage::kLeftCtrl, 0x1D, kLeftCtrl | kEitherCtrl);
  held(usage::kRightCtrl, 0x1D, kRightCtrl | kEitherCtrl);
  held(usage::kLeftAlt, 0x38, kLeftAlt | kEitherAlt);
  held(usage::kRightAlt, 0x38, kRightAlt | kEitherAlt);
  held(usage::kCapsLock, 0x3A, kCapsHeld);
  held(usage::kNumLock, 0x45, kNumHeld);
  held(usage::kScrollLock, 0x46, kScrollHeld);
  held(usage::kSysReq, 0x54, kSysReqHeld);
}

// Keys the BIOS gives no keystroke for; the controller still sees their make code.
constexpr void addSilentKeys(KeyTable& t) {
  auto silent = [&](int u, std::uint8_t make) {
    t[u] = {KeyGroup::Silent, 0, make, 0, kNoScan, 0, kNoScan, kNoScan, 0};
  };
  silent(usage::kLeftGui, controller::kLeftWindows);
  silent(usage::kRightGui, 0x5C);
  silent(usage::kApplication, controller::kMenu);
  silent(usage::kPower, 0x5E);
  silent(usage::kKpEquals, 0x59);
  silent(usage::kInternational2, 0x70);
  silent(usage::kInternational4, 0x79);
  silent(usage::kInternational5, 0x7B);
  constexpr std::uint8_t f13Make[12] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};
  for (int i = 0; i < 12; ++i) silent(usage::kF13 + i, f13Make[i]);
}

// Print Screen and Pause, each a rule of its own.
constexpr void addPrintScreenAndPause(KeyTable& t) {
  using namespace shiftbits;
  // Print Screen's make sequence ends in 37h; Alt turns it into SysReq (54h)
  // and Ctrl gives the 00h/72h keystroke. Pause's ends in C5h (it sends its
  // break code at once); Ctrl+Pause is Break, an empty keystroke.
  t[usage::kPrintScreen] = {KeyGroup::PrintScreen, 0, 0x37, 0, kNoScan, 0, 0x72, kNoScan, kSysReqHeld};
  t[usage::kPause] = {KeyGroup::Pause, 0, 0xC5, 0, kNoScan, 0, 0x00, kNoScan, 0};
}

constexpr KeyTable makeKeyTable() {
  KeyTable t{};
  addLetterAndDigitKeys(t);
  addPunctuationKeys(t);
  addFixedKeys(t);
  addFunctionKeys(t);
  addGreyKeys(t);
  addKeypadKeys(t);
  addShiftKeys(t);
  addSilentKeys(t);
  addPrintScreenAndPause(t);
  return t;
}

constexpr std::array<KeyRow, usage::kCount> kKeyTable = makeKeyTable();

// Scan code of the key that carries `letter` ('a'-'z') on a US keyboard.
constexpr std::uint8_t letterScan(char32_t letter) { return kKeyTable[usage::kA + (letter - U'a')].scan; }

constexpr bool isLowerLetter(char32_t c) { return c >= U'a' && c <= U'z'; }

// The US layout's typing keys other than letters and digits: the key and
// the characters it types without and with Shift.
struct UsPunctuation {
  int usage;
  char plain;
  char shifted;
};
constexpr UsPunctuation kUsPunctuation[] = {
    {usage::kMinus, '-', '_'},        {usage::kEquals, '=', '+'},     {usage::kLeftBracket, '[', '{'},
    {usage::kRightBracket, ']', '}'}, {usage::kBackslash, '\\', '|'}, {usage::kSemicolon, ';', ':'},
    {usage::kApostrophe, '\'', '"'},  {usage::kGrave, '`', '~'},      {usage::kComma, ',', '<'},
    {usage::kPeriod, '.', '>'},       {usage::kSlash, '/', '?'},
};
// Shift with the digit keys 1..9, 0.
constexpr std::string_view kUsShiftedDigits = "!@#$%^&*()";

}  // namespace

std::optional<UsKey> usKeyOf(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return UsKey{usage::kA + (ch - 'a'), false};
  if (ch >= 'A' && ch <= 'Z') return UsKey{usage::kA + (ch - 'A'), true};
  if (ch >= '1' && ch <= '9') return UsKey{usage::k1 + (ch - '1'), false};
  if (ch == '0') return UsKey{usage::k0, false};
  if (ch == ' ') return UsKey{usage::kSpace, false};
  const std::size_t digit = kUsShiftedDigits.find(static_cast<char>(ch));
  if (digit != std::string_view::npos) return UsKey{usage::k1 + static_cast<int>(digit), true};
  for (const UsPunctuation& p : kUsPunctuation) {
    if (static_cast<char>(ch) == p.plain) return UsKey{p.usage, false};
    if (static_cast<char>(ch) == p.shifted) return UsKey{p.usage, true};
  }
  return std::nullopt;
}

std::optional<KeyCode> usKeystroke(unsigned char ch) {
  const auto key = usKeyOf(ch);
  if (!key) return std::nullopt;
  return KeyCode{ch, keyRow(key->usage).scan};
}

const KeyRow& keyRow(int u) {
  return (u >= 0 && u < usage::kCount) ? kKeyTable[static_cast<std::size_t>(u)] : kKeyTable[0];
}

namespace {

Translation keystroke(std::uint8_t ch, std::uint8_t scan) {
  Translation out;
  out.action = Action::Keystroke;
  out.key = {ch, scan};
  return out;
}

bool altHeld(const Modifiers& m) { return m.leftAlt || m.rightAlt; }

// A letter or another key of the typing block: what it types comes from the
// layout, unless Alt or Ctrl make it a code of its own.
Translation typingKey(const KeyRow& row, const Modifiers& m, char32_t layoutKey) {
  Translation out;
  const bool letter = isLowerLetter(layoutKey);
  const std::uint8_t scan = letter ? letterScan(layoutKey) : row.scan;
  const std::uint8_t altScan = letter ? scan : row.altScan;
  if (m.rightAlt && !m.leftAlt) {
    // AltGr on layouts that have it, plain Alt on those that do not: the
    // layout's text tells which.
    out.action = Action::LayoutText;
    out.key = {0, row.scan};
    if (altScan != kNoScan) {
      out.hasFallback = true;
      out.fallback = {0x00, altScan};
    }
    return out;
  }
  if (altHeld(m)) return altScan == kNoScan ? out : keystroke(0x00, altScan);
  if (m.ctrl) {
    if (letter) return keystroke(static_cast<std::uint8_t>(layoutKey - U'a' + 1), scan);
    if (row.group == KeyGroup::Letter || row.ctrlScan == kNoScan) return out;
    return keystroke(row.ctrlCharacter, row.ctrlScan);
  }
  if (letter) {
    // The BIOS rule: Shift or Caps Lock (not both) give the capital.
    const bool upper = m.shift != m.capsLock;
    return keystroke(static_cast<std::uint8_t>(layoutKey - (upper ? U'a' - U'A' : 0)), row.scan);
  }
  out.action = Action::LayoutText;
  out.key = {0, row.scan};
  return out;
}

// A keypad digit or its full stop: Alt starts a character code, Num Lock
// (inverted by Shift) chooses between the digit and the cursor key.
Translation keypadKey(const KeyRow& row, const Modifiers& m) {
  Translation out;
  if (altHeld(m)) {
    if (row.character == '.') return out;
    out.action = Action::AltDigit;
    out.digit = row.character - '0';
    return out;
  }
  if (m.ctrl) return keystroke(0x00, row.ctrlScan);
  if (m.numLock != m.shift) return keystroke(row.character, row.scan);
  return keystroke(0x00, row.scan);
}

Translation toggleFullscreen() {
  Translation out;
  out.action = Action::ToggleFullscreen;
  return out;
}

}  // namespace

Translation translateKey(int u, const Modifiers& m, char32_t layoutKey) {
  const KeyRow& row = keyRow(u);
  const bool alt = altHeld(m);
  switch (row.group) {
    case KeyGroup::None:
    case KeyGroup::Shift:
    case KeyGroup::Silent:
      return {};
    case KeyGroup::Letter:
    case KeyGroup::Typing:
      return typingKey(row, m, layoutKey);
    case KeyGroup::Fixed:
      if (u == usage::kEnter && alt) return toggleFullscreen();
      if (alt) return row.altScan == kNoScan ? keystroke(row.character, row.scan) : keystroke(0x00, row.altScan);
      if (m.ctrl) return keystroke(row.ctrlCharacter, row.ctrlScan);
      if (m.shift && row.shiftScan != kNoScan) return keystroke(0x00, row.shiftScan);
      return keystroke(row.character, row.scan);
    case KeyGroup::Function:
      if (alt) return keystroke(0x00, row.altScan);
      if (m.ctrl) return keystroke(0x00, row.ctrlScan);
      if (m.shift) return keystroke(0x00, row.shiftScan);
      return keystroke(0x00, row.scan);
    case KeyGroup::Grey:
      if (alt) return keystroke(0x00, row.altScan);
      if (m.ctrl) return keystroke(0xE0, row.ctrlScan);
      return keystroke(0xE0, row.scan);
    case KeyGroup::Keypad:
      return keypadKey(row, m);
    case KeyGroup::KeypadFixed:
      if (u == usage::kKpEnter && alt) return toggleFullscreen();
      if (alt) return keystroke(0x00, row.altScan);
      if (m.ctrl) return keystroke(row.ctrlCharacter, row.ctrlScan);
      return keystroke(row.character, row.scan);
    case KeyGroup::PrintScreen:
      // Ctrl gives a keystroke; Print Screen itself, or SysReq with Alt, none.
      if (m.ctrl && !alt) return keystroke(0x00, row.ctrlScan);
      return {};
    case KeyGroup::Pause:
      if (m.ctrl) return keystroke(0x00, 0x00);  // Break
      return {};
  }
  return {};
}

BiosKeyboard::KeyDownResult BiosKeyboard::keyDown(int u, const Modifiers& m, char32_t layoutKey, bool osRepeat,
                                                  std::uint64_t now) {
  KeyDownResult result;
  if (u < 0 || u >= usage::kCount) return result;
  expirePairing(now);
  const KeyRow& row = keyRow(u);
  if (row.group == KeyGroup::None) return result;
  // Shift keys neither make text nor end a dead key's wait for its letter.
  const bool shiftKey = row.group == KeyGroup::Shift;
  if (osRepeat) {
    if (!shiftKey) swallowText(u, now);
    return result;
  }
  // A layout key still without its text when the next key comes is a
  // dead key: the text will come with the next key instead.
  if (!shiftKey && pairing_.mode == PairMode::Pair && !pairing_.hasFallback) deadKey_ = true;
  toggles_ = static_cast<std::uint16_t>((m.scrollLock ? kScrollOn : 0) | (m.numLock ? kNumOn : 0) |
                                        (m.capsLock ? kCapsOn : 0) | (toggles_ & kInsertOn));
  noteByte(row.make, true, now);
  std::uint16_t bits = row.group == KeyGroup::Shift ? row.heldBits : 0;
  if (row.group == KeyGroup::PrintScreen && (m.leftAlt || m.rightAlt)) {
    bits = shiftbits::kSysReqHeld;
    noteByte(0x54, true, now);  // SysReq has a make code of its own
  }
  held_[static_cast<std::size_t>(u)] = bits | kHeldMark;
  if (bits != 0) {
    pressedSincePoll_ |= bits;
    pressedAt_ = now;
  }
  if (u == usage::kLeftAlt || u == usage::kRightAlt) altCode_.reset();

  // Whatever key went down last is the one the keyboard repeats.
  repeat_ = Repeat{};
  if (shiftKey) return result;
  const bool afterDeadKey = deadKey_;
  deadKey_ = false;
  const Translation t = translateKey(u, m, layoutKey);
  switch (t.action) {
    case Action::None:
      swallowText(u, now);
      break;
    case Action::Keystroke:
      if (afterDeadKey && (row.group == KeyGroup::Letter || u == usage::kSpace)) {
        // The layout's text brings the dead key's character (an accented
        // letter, or the accent itself after Space).
        pairing_ = Pairing{PairMode::Pair, now, u, t.key.scan, t.key, true, true, layoutKey};
        break;
      }
      swallowText(u, now);
      typed(t.key);
      startRepeatAt(u, t.key, row.make, now);
      break;
    case Action::LayoutText:
      pairing_ = Pairing{PairMode::Pair, now, u, t.key.scan, t.fallback, t.hasFallback, false, layoutKey};
      break;
    case Action::AltDigit:
      swallowText(u, now);
      altCode_ = (altCode_.value_or(0) * 10 + t.digit) % 256;  // the BIOS keeps it in a byte
      break;
    case Action::ToggleFullscreen:
      swallowText(u, now);
      result.toggleFullscreen = true;
      break;
  }
  return result;
}

void BiosKeyboard::keyUp(int u, std::uint64_t now) {
  if (u < 0 || u >= usage::kCount) return;
  expirePairing(now);
  const KeyRow& row = keyRow(u);
  if (row.group == KeyGroup::None) return;
  const bool wasSysReq = (held_[static_cast<std::size_t>(u)] & shiftbits::kSysReqHeld) != 0;
  held_[static_cast<std::size_t>(u)] = 0;
  noteByte(static_cast<std::uint8_t>((wasSysReq && row.group == KeyGroup::PrintScreen ? 0x54 : row.make) | 0x80), false,
           now);
  if (repeat_.active && repeat_.usage == u) repeat_ = Repeat{};
  const bool altStillHeld = held_[usage::kLeftAlt] != 0 || held_[usage::kRightAlt] != 0;
  if ((u == usage::kLeftAlt || u == usage::kRightAlt) && !altStillHeld && altCode_) {
    if (*altCode_ != 0) typed({static_cast<std::uint8_t>(*altCode_), 0x00});
    altCode_.reset();
  }
}

void BiosKeyboard::text(std::string_view utf8, std::uint64_t now) {
  expirePairing(now);
  std::size_t i = 0;
  const Pairing pairing = pairing_;
  pairing_ = Pairing{};
  if (pairing.mode == PairMode::Swallow) return;
  bool first = true;
  while (const auto cp = nextCodePoint(utf8, i)) {
    if (first && pairing.mode == PairMode::Pair) {
      first = false;
      KeyCode k{};
      const bool plainLetter =
          *cp == pairing.layoutKey || (isLowerLetter(pairing.layoutKey) && *cp == pairing.layoutKey - (U'a' - U'A'));
      if (pairing.hasFallback && !pairing.textFirst && plainLetter) {
        k = pairing.fallback;
      } else {
        const auto ch = cp437FromCodePoint(*cp);
        if (!ch) continue;
        k = {*ch, pairing.scan};
      }
      typed(k);
      if (held_[static_cast<std::size_t>(pairing.usage)] != 0)
        startRepeatAt(pairing.usage, k, keyRow(pairing.usage).make, pairing.since);
      continue;
    }
    first = false;
    const auto ch = cp437FromCodePoint(*cp);
    if (!ch) continue;
    const auto us = usKeystroke(*ch);
    typed({*ch, us ? us->scan : std::uint8_t{0}});
  }
}

void BiosKeyboard::advance(std::uint64_t now) {
  expirePairing(now);
  while (repeat_.active && now >= repeat_.next) {
    typed(repeat_.key);
    noteByte(repeat_.make, true, repeat_.next);
    repeat_.next += kRepeatPeriodMicros;
  }
}

std::optional<std::uint64_t> BiosKeyboard::nextDue() const {
  std::optional<std::uint64_t> due;
  if (repeat_.active) due = repeat_.next;
  if (pairing_.mode == PairMode::Pair) {  // a swallowing pairing can end unnoticed
    const std::uint64_t end = pairing_.since + kTextPairMicros;
    if (!due || end < *due) due = end;
  }
  return due;
}

std::optional<KeyCode> BiosKeyboard::take() {
  if (buffer_.empty()) return std::nullopt;
  const KeyCode k = buffer_.front();
  buffer_.pop_front();
  // Whoever takes a keystroke starts a new wait: a tap from before it was
  // meant for nobody that polls now. Without this the help viewer, opened
  // by F1, saw a right Shift tapped just before F1 and closed at once.
  pressedSincePoll_ = 0;
  makeSincePoll_.reset();
  return k;
}

std::uint16_t BiosKeyboard::pollShiftStates(std::uint64_t now) {
  std::uint16_t bits = now <= pressedAt_ + kTapMicros ? pressedSincePoll_ : 0;
  for (std::uint32_t h : held_) bits |= static_cast<std::uint16_t>(h & 0xFFFFu);
  pressedSincePoll_ = 0;
  return static_cast<std::uint16_t>(bits | toggles_);
}

std::uint8_t BiosKeyboard::pollControllerByte(std::uint64_t now) {
  const std::uint8_t b = makeSincePoll_ && now <= makeAt_ + kTapMicros ? *makeSincePoll_ : lastByte_;
  makeSincePoll_.reset();
  return b;
}

void BiosKeyboard::releaseAll() {
  held_.fill(0);
  repeat_ = Repeat{};
  altCode_.reset();
  pairing_ = Pairing{};
  deadKey_ = false;
  pressedSincePoll_ = 0;
  makeSincePoll_.reset();
}

void BiosKeyboard::typed(KeyCode k) {
  if (buffer_.size() < kBufferSize) buffer_.push_back(k);
  // Ins, the grey key or the keypad's with Num Lock off, toggles insert.
  if ((k.character == keychar::kGreyKey || k.character == keychar::kNone) && k.scan == scan::kInsert)
    toggles_ ^= kInsertOn;
}

void BiosKeyboard::noteByte(std::uint8_t b, bool make, std::uint64_t now) {
  lastByte_ = b;
  if (make) {
    makeSincePoll_ = b;
    makeAt_ = now;
  }
}

void BiosKeyboard::startRepeatAt(int u, KeyCode k, std::uint8_t make, std::uint64_t pressedAt) {
  repeat_ = Repeat{true, u, k, make, pressedAt + kRepeatDelayMicros};
}

void BiosKeyboard::expirePairing(std::uint64_t now) {
  if (pairing_.mode == PairMode::None || now < pairing_.since + kTextPairMicros) return;
  if (pairing_.mode == PairMode::Pair) {
    if (pairing_.hasFallback)
      typed(pairing_.fallback);
    else
      deadKey_ = true;
  }
  pairing_ = Pairing{};
}

void BiosKeyboard::swallowText(int u, std::uint64_t now) {
  pairing_ = Pairing{PairMode::Swallow, now, u, 0, {}, false, false, 0};
}

}  // namespace orbivex::pckeys

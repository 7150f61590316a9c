// SPDX-License-Identifier: GPL-2.0-or-later
// The PC keyboard's key table and BIOS keyboard state, fed with plain key
// events named by their USB HID usages.

#include "platform/pc_keyboard.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <utility>
#include <vector>

namespace orbivex::pckeys {
namespace {

namespace u = usage;

// Tests the keyboard in two layers. translateKey and keyRow answer from the key table for one
// usage, its modifiers and the layout's character; BiosKeyboard keeps state between calls and is
// fed presses, releases and text, then read through its keystroke buffer and its polls. No real
// clock runs: time is what the calls pass in, so the tests give times in rising order and call
// advance when a repeat or a missing text has to come due. Buffer, held keys and lock states carry
// over from call to call, so separate scenarios use separate keyboards.
constexpr std::uint64_t kMs = 1000;  // the keyboard counts microseconds

// HID letter usages run from A to Z without a gap, so 'x' gives kA + 23. Only lower case letters
// may be passed.
int letter(char c) { return u::kA + (c - 'a'); }

// These helpers give a fresh state with at most one modifier set. A test that needs two sets the
// second field on the copy it got.
Modifiers none() { return {}; }
Modifiers shift() {
  Modifiers m;
  m.shift = true;
  return m;
}
Modifiers caps() {
  Modifiers m;
  m.capsLock = true;
  return m;
}
Modifiers ctrl() {
  Modifiers m;
  m.ctrl = true;
  return m;
}
Modifiers leftAlt() {
  Modifiers m;
  m.leftAlt = true;
  return m;
}
Modifiers rightAlt() {
  Modifiers m;
  m.rightAlt = true;
  return m;
}
Modifiers num() {
  Modifiers m;
  m.numLock = true;
  return m;
}

// The keystroke translateKey gives, failing the test when it gives none.
KeyCode stroke(int key, const Modifiers& m, char32_t layoutKey = 0) {
  const Translation t = translateKey(key, m, layoutKey);
  // This is an EXPECT because the ASSERT macros return without a value and cannot stand in a
  // function that returns one. After a failure the key is still handed back.
  EXPECT_EQ(t.action, Action::Keystroke) << "usage " << key;
  return t.key;
}

// Empties the buffer, so a later drain counts only the keystrokes that came in between.
std::vector<KeyCode> drain(BiosKeyboard& kb) {
  std::vector<KeyCode> out;
  while (auto k = kb.take()) out.push_back(*k);
  return out;
}

TEST(KeyTable, LettersFollowShiftAndCapsLock) {
  // A KeyCode is the character followed by the scan code. Shift and Caps Lock change the first and
  // leave the second.
  EXPECT_EQ(stroke(letter('a'), none(), U'a'), (KeyCode{'a', 0x1E}));
  EXPECT_EQ(stroke(letter('a'), shift(), U'a'), (KeyCode{'A', 0x1E}));
  EXPECT_EQ(stroke(letter('a'), caps(), U'a'), (KeyCode{'A', 0x1E}));
  Modifiers both = caps();
  both.shift = true;
  EXPECT_EQ(stroke(letter('a'), both, U'a'), (KeyCode{'a', 0x1E})) << "Shift undoes Caps Lock";
  EXPECT_EQ(stroke(letter('x'), none(), U'x'), (KeyCode{'x', 0x2D}));
  EXPECT_EQ(stroke(letter('e'), shift(), U'e'), (KeyCode{'E', 0x12}));
  // A layout that puts another letter on the key types that letter with
  // the key's own scan code (a German keyboard's Z sits where Y is).
  EXPECT_EQ(stroke(letter('y'), none(), U'z'), (KeyCode{'z', 0x15}));
}

// With Alt the character is 0, so the scan code alone tells the program which letter is meant. It
// is therefore the code of the US key with that letter, not of the key pressed: usage Q with
// layout letter A gives 1Eh. Without Alt a letter keeps the scan code of its own key.
TEST(KeyTable, AltAndCtrlCombinationsMeanTheLayoutsLetter) {
  EXPECT_EQ(stroke(letter('x'), leftAlt(), U'x'), (KeyCode{0x00, 0x2D})) << "Alt+X ends the program";
  EXPECT_EQ(stroke(letter('q'), leftAlt(), U'q'), (KeyCode{0x00, 0x10}));
  // French layout: the key that carries Q on a US keyboard shows A.
  EXPECT_EQ(stroke(letter('q'), leftAlt(), U'a'), (KeyCode{0x00, 0x1E}));
  // French layout: M sits on the US semicolon key.
  EXPECT_EQ(stroke(u::kSemicolon, leftAlt(), U'm'), (KeyCode{0x00, 0x32}));
  // Ctrl with a letter gives its place in the alphabet: a is 1 and z is 26, or 1Ah.
  EXPECT_EQ(stroke(letter('a'), ctrl(), U'a'), (KeyCode{0x01, 0x1E}));
  EXPECT_EQ(stroke(letter('z'), ctrl(), U'z'), (KeyCode{0x1A, 0x2C}));
  // The digit usages run from 1 to 9 and then 0, so k1 + 2 is the 3 key. The Alt codes follow the
  // same order: 7Ah for 3, and seven keys on, 81h for 0.
  EXPECT_EQ(stroke(u::k1 + 2, leftAlt(), U'3'), (KeyCode{0x00, 0x7A})) << "Alt+3";
  EXPECT_EQ(stroke(u::k0, leftAlt(), U'0'), (KeyCode{0x00, 0x81})) << "Alt+0";
  EXPECT_EQ(stroke(u::kMinus, ctrl(), U'-'), (KeyCode{0x1F, 0x0C}));
  EXPECT_EQ(stroke(u::k1 + 1, ctrl(), U'2'), (KeyCode{0x00, 0x03})) << "Ctrl+2 is NUL";
  EXPECT_EQ(translateKey(u::k1, ctrl(), U'1').action, Action::None) << "Ctrl+1 gives nothing";
}

// For these keys the table knows only the scan code. The action LayoutText says that the character
// has to come from a text event, which translateKey does not see.
TEST(KeyTable, TypingKeysTakeTheirCharacterFromTheLayout) {
  const Translation one = translateKey(u::k1, shift(), U'1');
  EXPECT_EQ(one.action, Action::LayoutText);
  EXPECT_EQ(one.key.scan, 0x02);
  EXPECT_FALSE(one.hasFallback);
  EXPECT_EQ(translateKey(u::kPeriod, none(), U'.').key.scan, 0x34);
  EXPECT_EQ(translateKey(u::kMinus, none(), U'-').key.scan, 0x0C);
  EXPECT_EQ(translateKey(u::kNonUsBackslash, none(), U'<').key.scan, 0x56);
  // Right Alt: AltGr where the layout has it, Alt where it has not.
  const Translation altGr = translateKey(letter('q'), rightAlt(), U'q');
  EXPECT_EQ(altGr.action, Action::LayoutText);
  // Whether right Alt acts as AltGr is known only when the text comes or fails to come, so the Alt
  // keystroke is carried along for the second case.
  EXPECT_TRUE(altGr.hasFallback);
  EXPECT_EQ(altGr.fallback, (KeyCode{0x00, 0x10}));
}

// These calls pass no layout character, since these keys give the same codes on all layouts.
// Shift+Tab differs from Tab only in its character, 0 instead of 09h.
TEST(KeyTable, FixedKeys) {
  EXPECT_EQ(stroke(u::kEnter, none()), (KeyCode{0x0D, 0x1C}));
  EXPECT_EQ(stroke(u::kEnter, ctrl()), (KeyCode{0x0A, 0x1C}));
  EXPECT_EQ(stroke(u::kEscape, none()), (KeyCode{0x1B, 0x01}));
  EXPECT_EQ(stroke(u::kBackspace, none()), (KeyCode{0x08, 0x0E}));
  EXPECT_EQ(stroke(u::kBackspace, ctrl()), (KeyCode{0x7F, 0x0E}));
  EXPECT_EQ(stroke(u::kTab, none()), (KeyCode{0x09, 0x0F}));
  EXPECT_EQ(stroke(u::kTab, shift()), (KeyCode{0x00, 0x0F}));
  EXPECT_EQ(stroke(u::kSpace, none()), (KeyCode{0x20, 0x39}));
  EXPECT_EQ(stroke(u::kSpace, shift()), (KeyCode{0x20, 0x39}));
  // Alt+Enter is an action for the window and not a keystroke, so it is checked through
  // translateKey; stroke would report a failure.
  EXPECT_EQ(translateKey(u::kEnter, leftAlt(), 0).action, Action::ToggleFullscreen);
  EXPECT_EQ(translateKey(u::kKpEnter, rightAlt(), 0).action, Action::ToggleFullscreen);
}

TEST(KeyTable, FunctionKeys) {
  // Only F1 to F10 have scan codes in a row. For F10, i is 9 and the four codes are 44h, 5Dh, 67h
  // and 71h; F11 and F12 lie outside these runs and are checked one by one.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(stroke(u::kF1 + i, none()), (KeyCode{0x00, static_cast<std::uint8_t>(0x3B + i)})) << "F" << i + 1;
    EXPECT_EQ(stroke(u::kF1 + i, shift()).scan, 0x54 + i) << "Shift+F" << i + 1;
    EXPECT_EQ(stroke(u::kF1 + i, ctrl()).scan, 0x5E + i) << "Ctrl+F" << i + 1;
    EXPECT_EQ(stroke(u::kF1 + i, leftAlt()).scan, 0x68 + i) << "Alt+F" << i + 1;
  }
  EXPECT_EQ(stroke(u::kF1 + 10, none()), (KeyCode{0x00, 0x85}));
  EXPECT_EQ(stroke(u::kF12, none()), (KeyCode{0x00, 0x86}));
  EXPECT_EQ(stroke(u::kF12, shift()).scan, 0x88);
  EXPECT_EQ(stroke(u::kF12, ctrl()).scan, 0x8A);
  EXPECT_EQ(stroke(u::kF12, leftAlt()).scan, 0x8C);
  EXPECT_EQ(translateKey(u::kF13, none(), 0).action, Action::None);
}

TEST(KeyTable, GreyKeysGiveE0AndKeypadKeysWithoutNumLockGive00) {
  struct Pair {
    int grey, keypad;
    std::uint8_t scan;
  };
  // Keypad usages run from 1 to 9, so kKp1 + 6 is keypad 7, the Home key. Keypad 0 and the period
  // have names of their own.
  const Pair pairs[] = {{u::kHome, u::kKp1 + 6, 0x47},   {u::kUp, u::kKp1 + 7, 0x48},
                        {u::kPageUp, u::kKp1 + 8, 0x49}, {u::kLeft, u::kKp1 + 3, 0x4B},
                        {u::kRight, u::kKp1 + 5, 0x4D},  {u::kEnd, u::kKp1 + 0, 0x4F},
                        {u::kDown, u::kKp1 + 1, 0x50},   {u::kPageDown, u::kKp1 + 2, 0x51},
                        {u::kInsert, u::kKp0, 0x52},     {u::kDelete, u::kKpPeriod, 0x53}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(stroke(p.grey, none()), (KeyCode{0xE0, p.scan})) << "grey usage " << p.grey;
    EXPECT_EQ(stroke(p.grey, num()), (KeyCode{0xE0, p.scan})) << "Num Lock leaves the grey keys alone";
    EXPECT_EQ(stroke(p.keypad, none()), (KeyCode{0x00, p.scan})) << "keypad usage " << p.keypad;
  }
  EXPECT_EQ(stroke(u::kKp1 + 4, none()), (KeyCode{0x00, 0x4C})) << "keypad 5";
  EXPECT_EQ(stroke(u::kLeft, ctrl()), (KeyCode{0xE0, 0x73}));
  // Alt with a grey key gives character 00h, not the E0h that the same keys give alone or with
  // Ctrl.
  EXPECT_EQ(stroke(u::kUp, leftAlt()), (KeyCode{0x00, 0x98}));
}

TEST(KeyTable, KeypadWithNumLockTypesDigitsAndShiftTurnsItBack) {
  EXPECT_EQ(stroke(u::kKp1 + 6, num()), (KeyCode{'7', 0x47}));
  EXPECT_EQ(stroke(u::kKp0, num()), (KeyCode{'0', 0x52}));
  EXPECT_EQ(stroke(u::kKpPeriod, num()), (KeyCode{'.', 0x53}));
  // Shift reverses Num Lock in both directions: with the lock on, keypad 8 becomes the arrow
  // again, and with the lock off it types the digit.
  Modifiers numShift = num();
  numShift.shift = true;
  EXPECT_EQ(stroke(u::kKp1 + 7, numShift), (KeyCode{0x00, 0x48}));
  EXPECT_EQ(stroke(u::kKp1 + 7, shift()), (KeyCode{'8', 0x48}));
  EXPECT_EQ(stroke(u::kKpMinus, none()), (KeyCode{'-', 0x4A}));
  EXPECT_EQ(stroke(u::kKpPlus, none()), (KeyCode{'+', 0x4E}));
  EXPECT_EQ(stroke(u::kKpMultiply, none()), (KeyCode{'*', 0x37}));
  // Keypad / and Enter carry E0h in place of a scan code, which tells them from the main keys with
  // the same characters.
  EXPECT_EQ(stroke(u::kKpDivide, none()), (KeyCode{'/', 0xE0}));
  EXPECT_EQ(stroke(u::kKpEnter, none()), (KeyCode{0x0D, 0xE0}));
  // With Alt held, a keypad digit is only a part of a character code. The action hands over its
  // value, 6 for kKp1 + 5, and leaves the adding up to the keyboard state.
  EXPECT_EQ(translateKey(u::kKp1 + 5, leftAlt(), 0).action, Action::AltDigit);
  EXPECT_EQ(translateKey(u::kKp1 + 5, leftAlt(), 0).digit, 6);
}

TEST(KeyTable, ShiftKeysAndControllerBytes) {
  // Shift keys give no keystroke. What they do give is in their table row: the bits a poll shows
  // while the key is down.
  EXPECT_EQ(translateKey(u::kRightShift, none(), 0).action, Action::None);
  EXPECT_EQ(keyRow(u::kRightShift).heldBits, shiftbits::kRightShift);
  EXPECT_EQ(keyRow(u::kLeftShift).heldBits, shiftbits::kLeftShift);
  // The right Ctrl and Alt keys set two bits, their own and the one that stands for either key of
  // the pair.
  EXPECT_EQ(keyRow(u::kRightCtrl).heldBits, shiftbits::kRightCtrl | shiftbits::kEitherCtrl);
  EXPECT_EQ(keyRow(u::kRightAlt).heldBits, shiftbits::kRightAlt | shiftbits::kEitherAlt);
  EXPECT_EQ(keyRow(u::kCapsLock).heldBits, shiftbits::kCapsHeld);
  EXPECT_EQ(keyRow(u::kSysReq).heldBits, shiftbits::kSysReqHeld);
  EXPECT_EQ(keyRow(u::kLeftGui).make, 0x5B);
  EXPECT_EQ(keyRow(u::kRightGui).make, 0x5C);
  EXPECT_EQ(keyRow(u::kApplication).make, 0x5D);
  EXPECT_EQ(keyRow(u::kF1 + 10).make, 0x57) << "F11's make code is not its BIOS scan code";
  EXPECT_EQ(keyRow(u::kUp).make, 0x48);
  EXPECT_EQ(keyRow(u::kKpEnter).make, 0x1C);
  // A usage outside the table, negative ones included, must give an empty row and not an access
  // past the table's ends.
  EXPECT_EQ(keyRow(0xF0).group, KeyGroup::None);
  EXPECT_EQ(keyRow(-1).group, KeyGroup::None);
}

TEST(BiosKeyboard, LettersTypeAtOnceAndTheirTextIsNotTypedTwice) {
  BiosKeyboard kb;
  kb.keyDown(letter('h'), shift(), U'h', false, 0);
  // The letter was typed at keyDown already. The text event that follows belongs to the same press
  // and has to be swallowed, or H would come twice.
  kb.text("H", 1 * kMs);
  kb.keyUp(letter('h'), 20 * kMs);
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], (KeyCode{'H', 0x23}));
}

// Here keyDown only remembers the scan code, and the text brings the character: ! goes with 02h
// from the 1 key. The text is UTF-8 and is turned into code page 437, so e acute arrives as 82h.
TEST(BiosKeyboard, TypingKeysPairWithTheLayoutsText) {
  BiosKeyboard kb;
  kb.keyDown(u::k1, shift(), U'1', false, 0);
  kb.text("!", 1 * kMs);
  kb.keyUp(u::k1, 10 * kMs);
  // A French keyboard's 2 key gives e acute without Shift.
  kb.keyDown(u::k1 + 1, none(), U'\u00E9', false, 20 * kMs);
  kb.text("\xC3\xA9", 21 * kMs);
  kb.keyUp(u::k1 + 1, 30 * kMs);
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (KeyCode{'!', 0x02}));
  EXPECT_EQ(keys[1], (KeyCode{0x82, 0x03}));
}

TEST(BiosKeyboard, DeadKeyGivesNothingAndTheNextKeyTypesTheComposedCharacter) {
  BiosKeyboard kb;
  // A French keyboard's circumflex is a dead key: no text of its own.
  kb.keyDown(u::kLeftBracket, none(), U'^', false, 0);
  kb.keyUp(u::kLeftBracket, 10 * kMs);
  // By now the text would long have come. Its absence must not make the key type its own layout
  // character.
  kb.advance(300 * kMs);
  EXPECT_FALSE(kb.keyWaiting());
  // Shift in between does not end the wait; the letter brings the
  // composed capital (with Shift, that key is the dead diaeresis).
  kb.keyDown(u::kLeftShift, shift(), 0, false, 350 * kMs);
  // After a dead key even a letter has to wait for its text. Typed at once it would be a plain A,
  // and the composed character would be lost or come as a second keystroke.
  kb.keyDown(letter('q'), shift(), U'a', false, 400 * kMs);
  kb.text("\xC3\x84", 401 * kMs);
  kb.keyUp(letter('q'), 410 * kMs);
  kb.keyUp(u::kLeftShift, 420 * kMs);
  // Dead key, then Space: the accent itself.
  kb.keyDown(u::kLeftBracket, none(), U'^', false, 500 * kMs);
  kb.keyDown(u::kSpace, none(), U' ', false, 520 * kMs);
  kb.text("^", 521 * kMs);
  // Dead key, then a letter the layout gives no text for: the letter.
  kb.keyDown(u::kLeftBracket, none(), U'^', false, 600 * kMs);
  kb.keyDown(letter('x'), none(), U'x', false, 620 * kMs);
  // This is exactly the end of the wait, counted from the press. The letter then falls back to the
  // character that keyDown was given.
  kb.advance(620 * kMs + BiosKeyboard::kTextPairMicros);
  // And then letters type at once again.
  kb.keyDown(letter('e'), none(), U'e', false, 900 * kMs);
  kb.text("e", 901 * kMs);
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], (KeyCode{0x8E, 0x10})) << "A with diaeresis, on the key where a US keyboard has Q";
  EXPECT_EQ(keys[1], (KeyCode{'^', 0x39}));
  EXPECT_EQ(keys[2], (KeyCode{'x', 0x2D}));
  EXPECT_EQ(keys[3], (KeyCode{'e', 0x12}));
}

TEST(BiosKeyboard, TextWithoutAKeyPressIsTypedWithUsScanCodes) {
  BiosKeyboard kb;
  // No press is waiting for this text, so the scan code is looked up on the US layout. Sharp s has
  // no key there and gets scan code 0.
  kb.text("x\xC3\x9F", 0);  // an input method's or a paste's text
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (KeyCode{'x', 0x2D}));
  EXPECT_EQ(keys[1], (KeyCode{0xE1, 0x00}));
}

TEST(BiosKeyboard, RightAltIsAltGrOnlyWhereTheLayoutSaysSo) {
  BiosKeyboard kb;
  // German layout: AltGr+Q types @.
  kb.keyDown(u::kRightAlt, rightAlt(), 0, false, 0);
  kb.keyDown(letter('q'), rightAlt(), U'q', false, 10 * kMs);
  // The text @ differs from the key's plain character q, so right Alt has acted as AltGr and the
  // text is typed. In the next case the text equals the plain x, and the fallback Alt+X is used
  // instead.
  kb.text("@", 11 * kMs);
  kb.keyUp(letter('q'), 20 * kMs);
  // US layout: right Alt+X is Alt+X (the layout's text is the plain letter).
  kb.keyDown(letter('x'), rightAlt(), U'x', false, 30 * kMs);
  kb.text("x", 31 * kMs);
  kb.keyUp(letter('x'), 40 * kMs);
  // No text at all: Alt+Q once the text would have come.
  kb.keyDown(letter('q'), rightAlt(), U'q', false, 50 * kMs);
  kb.keyUp(letter('q'), 60 * kMs);
  // The wait counts from the press at 50 ms. The release at 60 ms does not cancel it.
  kb.advance(50 * kMs + BiosKeyboard::kTextPairMicros);
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0], (KeyCode{'@', 0x10}));
  EXPECT_EQ(keys[1], (KeyCode{0x00, 0x2D}));
  EXPECT_EQ(keys[2], (KeyCode{0x00, 0x10}));
}

TEST(BiosKeyboard, HeldKeysRepeatAtTheTypematicRate) {
  BiosKeyboard kb;
  kb.keyDown(u::kDown, none(), 0, false, 0);
  kb.advance(499 * kMs);
  // The one keystroke here is the press itself.
  EXPECT_EQ(drain(kb).size(), 1u) << "no repeat before the 500 ms delay";
  kb.advance(500 * kMs);
  EXPECT_EQ(drain(kb).size(), 1u) << "the first repeat at 500 ms";
  // One call catches up on the repeats due in its span: one, two and three periods after the first
  // repeat. The next is then due at four periods, which nextDue tells a caller that wants to sleep
  // until then.
  kb.advance(500 * kMs + 3 * BiosKeyboard::kRepeatPeriodMicros);
  EXPECT_EQ(drain(kb).size(), 3u) << "10.9 a second after that";
  ASSERT_TRUE(kb.nextDue().has_value());
  EXPECT_EQ(*kb.nextDue(), 500 * kMs + 4 * BiosKeyboard::kRepeatPeriodMicros);
  // The desktop's own repeats add nothing.
  kb.keyDown(u::kDown, none(), 0, true, 800 * kMs);
  EXPECT_FALSE(kb.keyWaiting());
  kb.keyUp(u::kDown, 820 * kMs);
  kb.advance(5000 * kMs);
  EXPECT_FALSE(kb.keyWaiting()) << "released keys stop repeating";
}

TEST(BiosKeyboard, OnlyTheLastKeyPressedRepeats) {
  BiosKeyboard kb;
  kb.keyDown(letter('a'), none(), U'a', false, 0);
  // The repeat belongs to the latest key pressed, even one that types nothing. The letter is still
  // held here, but only its first keystroke comes out in two seconds.
  kb.keyDown(u::kLeftShift, shift(), 0, false, 100 * kMs);
  kb.advance(2000 * kMs);
  EXPECT_EQ(drain(kb).size(), 1u) << "pressing Shift stops the letter's repeat";
  // A typing key repeats the character its text gave.
  kb.keyDown(u::k1 + 6, shift(), U'7', false, 3000 * kMs);
  kb.text("&", 3001 * kMs);
  // The repeat delay runs from the press at 3000 ms, not from the text a millisecond later. The &
  // of that text is remembered for the repeat, with scan code 08h from the 7 key.
  kb.advance(3000 * kMs + BiosKeyboard::kRepeatDelayMicros);
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1], (KeyCode{'&', 0x08}));
}

TEST(BiosKeyboard, BufferHoldsFifteenKeystrokesButCloseAlwaysGetsIn) {
  BiosKeyboard kb;
  for (int i = 0; i < 20; ++i) {
    // Each press is released after 5 ms, long before the repeat delay, so the loop makes 20
    // keystrokes and no repeats. Those that find the buffer full are dropped.
    kb.keyDown(u::kF1, none(), 0, false, static_cast<std::uint64_t>(i) * 10 * kMs);
    kb.keyUp(u::kF1, static_cast<std::uint64_t>(i) * 10 * kMs + 5 * kMs);
  }
  // inject may go past the limit, which is why one more keystroke than kBufferSize is expected. It
  // is still queued last, behind what was typed before it.
  kb.inject({0x00, 0x2D});
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), BiosKeyboard::kBufferSize + 1);
  EXPECT_EQ(keys.back(), (KeyCode{0x00, 0x2D}));
}

TEST(BiosKeyboard, ExtendedShiftStatesShowHeldKeysAndShortTaps) {
  using namespace shiftbits;
  BiosKeyboard kb;
  kb.keyDown(u::kRightShift, shift(), 0, false, 0);
  // The mask FF0Fh leaves out bits 4 to 7, the toggle states of the locks and Insert, so that only
  // held keys are compared.
  EXPECT_EQ(kb.pollShiftStates(5 * kMs) & 0xFF0F, kRightShift);
  EXPECT_EQ(kb.pollShiftStates(15 * kMs) & 0xFF0F, kRightShift) << "still held";
  kb.keyUp(u::kRightShift, 20 * kMs);
  EXPECT_EQ(kb.pollShiftStates(25 * kMs) & 0xFF0F, 0) << "released after a poll saw it";
  // Pressed and released between two polls: the next poll still sees it.
  kb.keyDown(u::kRightCtrl, ctrl(), 0, false, 30 * kMs);
  kb.keyUp(u::kRightCtrl, 31 * kMs);
  // The tap lies between the polls at 25 and 36 ms. It is shown once, and the poll at 47 ms finds
  // the key up.
  EXPECT_EQ(kb.pollShiftStates(36 * kMs) & 0xFF0F, kRightCtrl | kEitherCtrl);
  EXPECT_EQ(kb.pollShiftStates(47 * kMs) & 0xFF0F, 0);
  // A tap long before anybody polled is stale.
  kb.keyDown(u::kCapsLock, caps(), 0, false, 100 * kMs);
  kb.keyUp(u::kCapsLock, 110 * kMs);
  EXPECT_EQ(kb.pollShiftStates(2000 * kMs) & 0xFF0F, 0);
  // The tap has expired, but the lock it switched has not: the toggle bit stays set when the held
  // bit is gone.
  EXPECT_EQ(kb.pollShiftStates(2000 * kMs) & BiosKeyboard::kCapsOn, BiosKeyboard::kCapsOn)
      << "the lock's toggle state shows in the low byte";
  kb.keyDown(u::kLeftShift, shift(), 0, false, 3000 * kMs);
  EXPECT_EQ(kb.pollShiftStates(3005 * kMs) & 0xFF0F, kLeftShift);
}

// A tap of a right-hand shift key or a lock shortly before a keystroke is
// taken (F1 opening the help) belongs to the wait that took it: the next
// reader's first poll must not see it. A tap after the keystroke was taken
// still shows at the next poll.
TEST(BiosKeyboard, TapsBeforeATakenKeystrokeDoNotReachTheNextPoll) {
  using namespace shiftbits;
  // bits is a mask for the key's own flag. A right Ctrl also sets the flag for either Ctrl, which
  // is not looked at here.
  struct TapCase {
    int usage;
    Modifiers mods;
    std::uint16_t bits;
  };
  const TapCase taps[] = {
      {u::kRightShift, shift(), kRightShift},
      {u::kRightCtrl, ctrl(), kRightCtrl},
      {u::kRightAlt, rightAlt(), kRightAlt},
      {u::kCapsLock, caps(), kCapsHeld},
  };
  for (const TapCase& tap : taps) {
    // beforeMs is the gap between the tap's release and the press of F1. For 150 the tap runs from
    // 830 to 850 ms and F1 comes at 1000 ms.
    for (const std::uint64_t beforeMs : {0, 50, 150}) {
      BiosKeyboard kb;
      const std::uint64_t f1At = 1000 * kMs;
      kb.keyDown(tap.usage, tap.mods, 0, false, f1At - beforeMs * kMs - 20 * kMs);
      kb.keyUp(tap.usage, f1At - beforeMs * kMs);
      kb.keyDown(u::kF1, none(), 0, false, f1At);
      kb.keyUp(u::kF1, f1At + 10 * kMs);
      // Taking the keystroke is what discards the earlier taps. Without this call the poll at 1015
      // ms could still show the one just before F1.
      ASSERT_EQ(kb.take(), (KeyCode{0x00, 0x3B}));
      EXPECT_EQ(kb.pollShiftStates(f1At + 15 * kMs) & tap.bits, 0)
          << "usage " << tap.usage << " tapped " << beforeMs << " ms before F1";
      // The reader waits on: a tap now is its own.
      kb.keyDown(tap.usage, tap.mods, 0, false, f1At + 20 * kMs);
      kb.keyUp(tap.usage, f1At + 30 * kMs);
      // This tap ran from 1020 to 1030 ms, after the keystroke was taken and after the last poll,
      // so it has to show.
      EXPECT_EQ(kb.pollShiftStates(f1At + 35 * kMs) & tap.bits, tap.bits)
          << "usage " << tap.usage << " tapped while the reader waits";
    }
  }
  // The same for a key that only the controller byte shows.
  BiosKeyboard kb;
  kb.keyDown(u::kApplication, none(), 0, false, 0);
  kb.keyUp(u::kApplication, 10 * kMs);
  kb.keyDown(u::kF1, none(), 0, false, 20 * kMs);
  ASSERT_TRUE(kb.take());
  kb.keyUp(u::kF1, 30 * kMs);
  // A break code is the make code with bit 7 set: F1 is 3Bh, and 3Bh + 80h is BBh.
  EXPECT_EQ(kb.pollControllerByte(35 * kMs), 0xBB) << "F1's break code: the makes before the taken F1 are forgotten";
  kb.keyDown(u::kApplication, none(), 0, false, 40 * kMs);
  kb.keyUp(u::kApplication, 45 * kMs);
  EXPECT_EQ(kb.pollControllerByte(50 * kMs), 0x5D);
}

TEST(BiosKeyboard, AltPrintScreenIsSysReq) {
  BiosKeyboard kb;
  kb.keyDown(u::kLeftAlt, leftAlt(), 0, false, 0);
  kb.keyDown(u::kPrintScreen, leftAlt(), 0, false, 10 * kMs);
  EXPECT_NE(kb.pollShiftStates(15 * kMs) & shiftbits::kSysReqHeld, 0);
  // With Alt held the key has a make code of its own, 54h, and shows as SysReq in the shift
  // states. It puts no keystroke in the buffer.
  EXPECT_EQ(kb.pollControllerByte(15 * kMs), 0x54);
  kb.keyUp(u::kPrintScreen, 20 * kMs);
  EXPECT_EQ(kb.pollShiftStates(25 * kMs) & shiftbits::kSysReqHeld, 0);
  EXPECT_FALSE(kb.keyWaiting());
}

TEST(BiosKeyboard, ControllerByteIsTheLastMakeOrBreakCode) {
  BiosKeyboard kb;
  // Before any key event the byte is 0.
  EXPECT_EQ(kb.pollControllerByte(0), 0x00);
  kb.keyDown(u::kLeftGui, none(), 0, false, 10 * kMs);
  EXPECT_EQ(kb.pollControllerByte(15 * kMs), 0x5B);
  kb.keyUp(u::kLeftGui, 20 * kMs);
  EXPECT_EQ(kb.pollControllerByte(25 * kMs), 0xDB) << "the break code";
  // The Menu key tapped between two polls.
  kb.keyDown(u::kApplication, none(), 0, false, 30 * kMs);
  kb.keyUp(u::kApplication, 31 * kMs);
  // Both codes of the tap are shown in turn: the first poll after it gets the make code, and the
  // next one the break code, 5Dh + 80h.
  EXPECT_EQ(kb.pollControllerByte(36 * kMs), 0x5D);
  EXPECT_EQ(kb.pollControllerByte(47 * kMs), 0xDD);
  // Long ago, it is the break code that counts.
  kb.keyDown(u::kRightGui, none(), 0, false, 100 * kMs);
  kb.keyUp(u::kRightGui, 110 * kMs);
  // The make code of a tap this old is passed over. Otherwise a reader that starts to poll now
  // would take it for a fresh press.
  EXPECT_EQ(kb.pollControllerByte(2000 * kMs), 0xDC);
  kb.keyDown(u::kF1 + 11, none(), 0, false, 3000 * kMs);
  // As with F11, this is the make code 58h and not the BIOS scan code, which is 86h for F12.
  EXPECT_EQ(kb.pollControllerByte(3001 * kMs), 0x58);
}

TEST(BiosKeyboard, AltAndKeypadDigitsTypeACharacterCode) {
  BiosKeyboard kb;
  kb.keyDown(u::kLeftAlt, leftAlt(), 0, false, 0);
  kb.keyDown(u::kKp1 + 5, leftAlt(), 0, false, 10 * kMs);  // 6
  kb.keyUp(u::kKp1 + 5, 20 * kMs);
  kb.keyDown(u::kKp1 + 4, leftAlt(), 0, false, 30 * kMs);  // 5
  kb.keyUp(u::kKp1 + 4, 40 * kMs);
  EXPECT_FALSE(kb.keyWaiting()) << "nothing until Alt is released";
  // The digits 6 and 5 make 65, the code of A. Releasing Alt types it with scan code 0, as no
  // single key stands for it.
  kb.keyUp(u::kLeftAlt, 50 * kMs);
  kb.keyDown(u::kLeftAlt, leftAlt(), 0, false, 100 * kMs);
  // The second round must start again from zero. If the 65 were kept, this digit would add to it
  // and a character would be typed.
  kb.keyDown(u::kKp0, leftAlt(), 0, false, 110 * kMs);
  kb.keyUp(u::kLeftAlt, 120 * kMs);
  const auto keys = drain(kb);
  ASSERT_EQ(keys.size(), 1u) << "Alt with code 0 types nothing";
  EXPECT_EQ(keys[0], (KeyCode{'A', 0x00}));
}

TEST(BiosKeyboard, InsertTogglesTheInsertState) {
  BiosKeyboard kb;
  EXPECT_EQ(kb.pollShiftStates(0) & BiosKeyboard::kInsertOn, 0);
  kb.keyDown(u::kInsert, none(), 0, false, 10 * kMs);
  kb.keyUp(u::kInsert, 20 * kMs);
  EXPECT_EQ(kb.pollShiftStates(30 * kMs) & BiosKeyboard::kInsertOn, BiosKeyboard::kInsertOn);
  // The grey key and the keypad key switch the same bit, so the state goes from off to on and back
  // to off.
  kb.keyDown(u::kKp0, none(), 0, false, 40 * kMs);
  EXPECT_EQ(kb.pollShiftStates(50 * kMs) & BiosKeyboard::kInsertOn, 0) << "keypad Ins without Num Lock";
}

TEST(BiosKeyboard, FocusLossReleasesEverything) {
  BiosKeyboard kb;
  kb.keyDown(u::kRightShift, shift(), 0, false, 0);
  kb.keyDown(u::kDown, shift(), 0, false, 10 * kMs);
  // The releases may go to another window once the focus is lost, so the held keys have to be let
  // go here. The keystroke typed before stays in the buffer and is the one drained below.
  kb.releaseAll();
  kb.advance(5000 * kMs);
  EXPECT_EQ(drain(kb).size(), 1u) << "no repeat after the focus went";
  EXPECT_EQ(kb.pollShiftStates(6000 * kMs) & shiftbits::kRightShift, 0);
}

// The US layout the key scripts type on: every printable ASCII character is
// on one key, no two share a key and Shift state, each key is a typing key
// of the table, and a letter typed through the table is that letter.
TEST(UsLayout, EveryPrintableCharacterHasAKeyOfItsOwn) {
  // The key of the map is usage and Shift together, since one key carries two characters. emplace
  // leaves an older entry in place and reports it, so a clash can name both characters.
  std::map<std::pair<int, bool>, char> seen;
  for (int c = 0x20; c < 0x7F; ++c) {
    const auto ch = static_cast<unsigned char>(c);
    const auto key = usKeyOf(ch);
    ASSERT_TRUE(key.has_value()) << "'" << static_cast<char>(c) << "'";
    const auto [at, fresh] = seen.emplace(std::make_pair(key->usage, key->shift), static_cast<char>(c));
    EXPECT_TRUE(fresh) << "'" << static_cast<char>(c) << "' and '" << at->second << "' on usage " << key->usage;
    const KeyRow& row = keyRow(key->usage);
    // Fixed is allowed because of Space, which the table gives as a fixed key.
    EXPECT_TRUE(row.group == KeyGroup::Letter || row.group == KeyGroup::Typing || row.group == KeyGroup::Fixed)
        << "'" << static_cast<char>(c) << "'";
    const auto stroke = usKeystroke(ch);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->character, ch);
    EXPECT_EQ(stroke->scan, row.scan) << "'" << static_cast<char>(c) << "'";
    if (row.group == KeyGroup::Letter) {
      Modifiers m;
      m.shift = key->shift;
      // The layout's character is the one without Shift, so for A the call passes a with Shift set
      // and the table makes the capital.
      const auto lower = static_cast<char32_t>(std::tolower(c));
      const Translation t = translateKey(key->usage, m, lower);
      EXPECT_EQ(t.key.character, ch) << "'" << static_cast<char>(c) << "'";
    }
  }
  // Tab and Ctrl+Backspace do give these two codes, but the lookup covers printable characters
  // only.
  EXPECT_FALSE(usKeyOf(0x7F).has_value());
  EXPECT_FALSE(usKeyOf('\t').has_value());
}

}  // namespace
}  // namespace orbivex::pckeys

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The PC keyboard as the BIOS sees it, fed with plain key events.
//
// Physical keys are named by their USB HID keyboard usage (page 07h): SDL's
// scancodes are those numbers, and any other back end can map its key codes
// onto them, so the table needs no window library and is tested on its own.
// `translateKey` is the one table from physical keys to BIOS keystrokes
// (character code and scan code) with the rules of the enhanced keyboard
// service; `BiosKeyboard` adds what the BIOS keeps between keys: the
// 15-keystroke buffer, held shift keys, the lock toggles, the controller's
// last byte, typematic repeat and Alt+keypad character entry.
//
// Characters of the typing keys come from the desktop's keyboard layout: a
// key event is paired with the text the layout produced for it, so a French
// or German keyboard types the characters printed on its keys while the
// scan code stays that of the physical key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/platform.h"

namespace orbivex::pckeys {

enum class KeyGroup : std::uint8_t {
  None,         // not a PC key: no keystroke, no controller byte
  Letter,       // A-Z
  Typing,       // digits row and punctuation: the character comes from the layout
  Fixed,        // Space, Enter, Esc, Backspace, Tab: the same character everywhere
  Function,     // F1-F12
  Grey,         // the separate cursor and editing block
  Keypad,       // keypad digits and full stop: digits with Num Lock, else cursor keys
  KeypadFixed,  // keypad / * - + and Enter
  Shift,        // Shift, Ctrl, Alt and the three locks: held state only
  Silent,       // keys the BIOS gives no keystroke (Windows, Menu, F13...): controller byte only
  PrintScreen,
  Pause,
};

// One physical key: its group, the BIOS scan code of its plain keystroke,
// the last byte of its make code as the keyboard controller receives it
// (scan code set 1, the E0h prefix left off), and the codes of its
// combinations. kNoScan in a scan field means that combination gives nothing.
struct KeyRow {
  KeyGroup group = KeyGroup::None;
  std::uint8_t scan = 0;
  std::uint8_t make = 0;
  std::uint8_t character = 0;     // Fixed, Keypad (with Num Lock) and KeypadFixed keys
  std::uint8_t shiftScan = 0xFF;  // kNoScan
  std::uint8_t ctrlCharacter = 0;
  std::uint8_t ctrlScan = 0xFF;  // kNoScan
  std::uint8_t altScan = 0xFF;   // kNoScan
  std::uint16_t heldBits = 0;    // Shift group: the bits it sets while held
};

// A combination of a key that gives no keystroke.
inline constexpr std::uint8_t kNoScan = 0xFF;

// The row of usage `u`; the empty row (group None) for any usage the table
// does not know.
const KeyRow& keyRow(int u);

// The modifier and lock state that came with one key event.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool leftAlt = false;
  bool rightAlt = false;  // also AltGr: may select a layout's third character
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};

enum class Action : std::uint8_t {
  None,              // no keystroke (a shift key, or a combination the BIOS ignores)
  Keystroke,         // `key` goes into the buffer
  LayoutText,        // the character comes with the layout's text for this key, scan `key.scan`;
                     // with `hasFallback`, text equal to the key's own character means `fallback`
  AltDigit,          // Alt + keypad digit `digit`: part of a character code typed in decimal
  ToggleFullscreen,  // Alt+Enter: handled by the window, no keystroke
};

struct Translation {
  Action action = Action::None;
  KeyCode key{};
  bool hasFallback = false;
  KeyCode fallback{};
  int digit = 0;
};

// The key and the Shift state that type the printable ASCII character `ch`
// on a US keyboard, and the BIOS keystroke that gives (`ch` with the scan
// code of its key); nothing for any other character. The one US layout:
// key scripts and text without a key of its own are typed on it.
struct UsKey {
  int usage = 0;
  bool shift = false;
};
std::optional<UsKey> usKeyOf(unsigned char ch);
std::optional<KeyCode> usKeystroke(unsigned char ch);

// The BIOS keystroke of one key press. `layoutKey` is the character the
// desktop's layout puts on the key without modifiers (SDL's key code), which
// decides which letter Alt and Ctrl combinations mean.
Translation translateKey(int u, const Modifiers& m, char32_t layoutKey);

// The keyboard's state between key events. Times are microseconds on any
// steady clock; the caller passes the current time with every call.
class BiosKeyboard {
 public:
  // The BIOS buffer holds 16 words of which one stays free.
  static constexpr std::size_t kBufferSize = 15;
  // The typematic rate the keyboard starts with: 500 ms delay, 10.9 a second.
  static constexpr std::uint64_t kRepeatDelayMicros = 500000;
  static constexpr std::uint64_t kRepeatPeriodMicros = 91743;
  // How long a key press waits for the layout's text that belongs to it.
  static constexpr std::uint64_t kTextPairMicros = 100000;
  // How long a key pressed and released between two polls still shows in
  // the next poll. Longer ago it is stale: nobody was polling then.
  static constexpr std::uint64_t kTapMicros = 100000;
  // Shift-flag bits of the lock toggles and the insert state.
  static constexpr std::uint16_t kScrollOn = 0x0010;
  static constexpr std::uint16_t kNumOn = 0x0020;
  static constexpr std::uint16_t kCapsOn = 0x0040;
  static constexpr std::uint16_t kInsertOn = 0x0080;

  struct KeyDownResult {
    bool toggleFullscreen = false;
  };

  // A key went down. `osRepeat`: the desktop's own auto-repeat (ignored but
  // for its text; the keyboard's typematic repeats instead).
  KeyDownResult keyDown(int u, const Modifiers& m, char32_t layoutKey, bool osRepeat, std::uint64_t now);
  void keyUp(int u, std::uint64_t now);

  // Text the layout produced (UTF-8). Right after a key press it is that
  // key's character; otherwise (an input method, a paste) every character
  // becomes a keystroke with its US scan code.
  void text(std::string_view utf8, std::uint64_t now);

  // Lets time pass: typematic repeats fall due, an unanswered pairing ends.
  void advance(std::uint64_t now);

  // When `advance` next has something to do; nullopt when nothing is due.
  std::optional<std::uint64_t> nextDue() const;

  // Puts a keystroke into the buffer even when it is full (the window's
  // close button must always get through).
  void inject(KeyCode k) { buffer_.push_back(k); }

  bool keyWaiting() const { return !buffer_.empty(); }
  std::optional<KeyCode> take();

  // The extended shift states for one poll: keys held now, and keys pressed
  // since the last poll and released again just before it, so that a short
  // tap is not lost between two polls. A tap counts only for a reader that
  // was already waiting when it came: one before the last keystroke taken
  // is forgotten (the same holds for the controller byte below).
  std::uint16_t pollShiftStates(std::uint64_t now);

  // The controller's last byte for one poll: a make code received since the
  // last poll and just before it wins over the break code that followed it,
  // for the same reason.
  std::uint8_t pollControllerByte(std::uint64_t now);

  // Forgets held keys (the window lost the keyboard focus).
  void releaseAll();

 private:
  // Marks a key as held, beside the shift bits it sets.
  static constexpr std::uint32_t kHeldMark = 0x10000;
  enum class PairMode : std::uint8_t { None, Pair, Swallow };
  struct Pairing {
    PairMode mode = PairMode::None;
    std::uint64_t since = 0;
    int usage = 0;
    std::uint8_t scan = 0;
    KeyCode fallback{};  // typed when no text comes
    bool hasFallback = false;
    bool textFirst = false;  // any text wins over the fallback (else text equal to the key's letter means it)
    char32_t layoutKey = 0;
  };
  struct Repeat {
    bool active = false;
    int usage = 0;
    KeyCode key{};
    std::uint8_t make = 0;
    std::uint64_t next = 0;
  };

  void typed(KeyCode k);
  void noteByte(std::uint8_t b, bool make, std::uint64_t now);
  void startRepeatAt(int u, KeyCode k, std::uint8_t make, std::uint64_t pressedAt);
  void expirePairing(std::uint64_t now);
  // The layout's text for key `u`, if any comes, is already typed.
  void swallowText(int u, std::uint64_t now);

  std::deque<KeyCode> buffer_;
  std::array<std::uint32_t, usage::kCount> held_{};
  std::uint16_t pressedSincePoll_ = 0;
  std::uint64_t pressedAt_ = 0;
  std::uint16_t toggles_ = 0;
  std::uint8_t lastByte_ = 0;
  std::optional<std::uint8_t> makeSincePoll_;
  std::uint64_t makeAt_ = 0;
  std::optional<int> altCode_;
  bool deadKey_ = false;  // the last layout key gave no text: the next one brings it
  Repeat repeat_;
  Pairing pairing_;
};

}  // namespace orbivex::pckeys

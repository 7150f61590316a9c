// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The key facts by name, written once: the characters of the BIOS keyboard
// service, the scan codes of the keys the program and its key scripts name,
// the bytes the keyboard controller shows, and the USB HID usages (page 07h)
// by which every back end names a physical key (pc_keyboard maps those).

#include <cstdint>

namespace orbivex {

namespace keychar {
inline constexpr std::uint8_t kNone = 0x00;     // a function or keypad key: see the scan code
inline constexpr std::uint8_t kGreyKey = 0xE0;  // a grey cursor key: see the scan code
inline constexpr std::uint8_t kBackspace = 0x08;
inline constexpr std::uint8_t kEnter = 0x0D;
inline constexpr std::uint8_t kEscape = 0x1B;
}  // namespace keychar

namespace scan {
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kX = 0x2D;
inline constexpr std::uint8_t kAltX = kX;  // Alt+letter: 00h with the letter's scan
inline constexpr std::uint8_t kComma = 0x33;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF5 = 0x3F;
inline constexpr std::uint8_t kF6 = 0x40;
inline constexpr std::uint8_t kF7 = 0x41;
inline constexpr std::uint8_t kF8 = 0x42;
inline constexpr std::uint8_t kF9 = 0x43;
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
}  // namespace scan

// The keyboard controller's last byte (port 60h) for the keys without a
// keystroke.
namespace controller {
inline constexpr std::uint8_t kLeftWindows = 0x5B;
inline constexpr std::uint8_t kMenu = 0x5D;
}  // namespace controller

namespace pckeys {
// USB HID keyboard usages of the keys the table knows.
namespace usage {
inline constexpr int kA = 0x04;  // ... kZ = 0x1D in alphabetical order
inline constexpr int kZ = 0x1D;
inline constexpr int k1 = 0x1E;  // ... 9 = 0x26, 0 = 0x27
inline constexpr int k0 = 0x27;
inline constexpr int kEnter = 0x28;
inline constexpr int kEscape = 0x29;
inline constexpr int kBackspace = 0x2A;
inline constexpr int kTab = 0x2B;
inline constexpr int kSpace = 0x2C;
inline constexpr int kMinus = 0x2D;
inline constexpr int kEquals = 0x2E;
inline constexpr int kLeftBracket = 0x2F;
inline constexpr int kRightBracket = 0x30;
inline constexpr int kBackslash = 0x31;
inline constexpr int kNonUsHash = 0x32;
inline constexpr int kSemicolon = 0x33;
inline constexpr int kApostrophe = 0x34;
inline constexpr int kGrave = 0x35;
inline constexpr int kComma = 0x36;
inline constexpr int kPeriod = 0x37;
inline constexpr int kSlash = 0x38;
inline constexpr int kCapsLock = 0x39;
inline constexpr int kF1 = 0x3A;  // ... F12 = 0x45
inline constexpr int kF12 = 0x45;
inline constexpr int kPrintScreen = 0x46;
inline constexpr int kScrollLock = 0x47;
inline constexpr int kPause = 0x48;
inline constexpr int kInsert = 0x49;
inline constexpr int kHome = 0x4A;
inline constexpr int kPageUp = 0x4B;
inline constexpr int kDelete = 0x4C;
inline constexpr int kEnd = 0x4D;
inline constexpr int kPageDown = 0x4E;
inline constexpr int kRight = 0x4F;
inline constexpr int kLeft = 0x50;
inline constexpr int kDown = 0x51;
inline constexpr int kUp = 0x52;
inline constexpr int kNumLock = 0x53;
inline constexpr int kKpDivide = 0x54;
inline constexpr int kKpMultiply = 0x55;
inline constexpr int kKpMinus = 0x56;
inline constexpr int kKpPlus = 0x57;
inline constexpr int kKpEnter = 0x58;
inline constexpr int kKp1 = 0x59;  // ... Kp9 = 0x61, Kp0 = 0x62
inline constexpr int kKp0 = 0x62;
inline constexpr int kKpPeriod = 0x63;
inline constexpr int kNonUsBackslash = 0x64;
inline constexpr int kApplication = 0x65;
inline constexpr int kPower = 0x66;
inline constexpr int kKpEquals = 0x67;
inline constexpr int kF13 = 0x68;  // ... F24 = 0x73
inline constexpr int kF24 = 0x73;
inline constexpr int kInternational1 = 0x87;
inline constexpr int kInternational2 = 0x88;
inline constexpr int kInternational3 = 0x89;
inline constexpr int kInternational4 = 0x8A;
inline constexpr int kInternational5 = 0x8B;
inline constexpr int kSysReq = 0x9A;
inline constexpr int kLeftCtrl = 0xE0;
inline constexpr int kLeftShift = 0xE1;
inline constexpr int kLeftAlt = 0xE2;
inline constexpr int kLeftGui = 0xE3;
inline constexpr int kRightCtrl = 0xE4;
inline constexpr int kRightShift = 0xE5;
inline constexpr int kRightAlt = 0xE6;
inline constexpr int kRightGui = 0xE7;
inline constexpr int kCount = 0xE8;
}  // namespace usage
}  // namespace pckeys

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The keystrokes the screens act on: characters of the BIOS keyboard service
// and the scan codes of the keys that have none (character 00h or E0h).

#include <cstdint>

namespace orbivex {

namespace keychar {
inline constexpr std::uint8_t kNone = 0x00;      // a function or keypad key: see the scan code
inline constexpr std::uint8_t kGreyKey = 0xE0;   // a grey cursor key: see the scan code
inline constexpr std::uint8_t kBackspace = 0x08;
inline constexpr std::uint8_t kEnter = 0x0D;
inline constexpr std::uint8_t kEscape = 0x1B;
}  // namespace keychar

namespace scan {
inline constexpr std::uint8_t kAltX = 0x2D;
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF5 = 0x3F;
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

}  // namespace orbivex

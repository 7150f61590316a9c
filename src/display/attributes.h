// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Text attributes of drawTextAttr: bits 0-3 a colour index, bit 7 draws by
// XOR onto what is there (so text on a bar of colour 3 shows 3 XOR colour).

#include <cstdint>

namespace orbivex::attr {

inline constexpr std::uint8_t kXor = 0x80;
inline constexpr std::uint8_t kStart = 0x1F;         // the attribute at start-up: white
inline constexpr std::uint8_t kInputField = 0x04;    // input values: colour 4, orange
inline constexpr std::uint8_t kHelpHeading = 0x0A;   // the help's heading: light green
inline constexpr std::uint8_t kResultField = 0x3F;   // results: white
inline constexpr std::uint8_t kTypedText = 0x4F;     // characters typed into a field: white
inline constexpr std::uint8_t kLetterMarker = 0x3A;  // the field letters: green
inline constexpr std::uint8_t kYellowOnBar = 0x9D;   // XOR 13 on the bar colour 3: yellow (14)
inline constexpr std::uint8_t kWhiteOnBar = 0x9C;    // XOR 12 on the bar colour 3: white (15)

}  // namespace orbivex::attr

// The palette registers the screens draw in: the background (and the
// Doppler and help screens' ground), the bars and boxes, and the input
// values.
namespace orbivex::palette {

inline constexpr int kBackground = 0;
inline constexpr int kBar = 3;
inline constexpr int kInput = 4;

}  // namespace orbivex::palette

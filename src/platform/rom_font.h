// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <array>
#include <cstdint>

namespace orbivex {

// The display adapter's 8x16 character set in code page 437 order: glyph ch is
// bytes 16*ch .. 16*ch+15, top scan line first, bit 7 the leftmost pixel.
// This stands in for the adapter's character-generator ROM.
extern const std::array<std::uint8_t, 4096> kRomFont8x16;

}  // namespace orbivex

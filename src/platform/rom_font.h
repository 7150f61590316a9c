// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/screen_geometry.h"

namespace orbivex {

// The display adapter's 8x16 character set in code page 437 order: glyph ch is
// bytes 16*ch .. 16*ch+15, top scan line first, bit 7 the leftmost pixel.
// This stands in for the adapter's character-generator ROM.
extern const std::array<std::uint8_t, 4096> kRomFont8x16;

// The set pixels of one cell, a byte a scan line, bit 7 the leftmost.
using GlyphPattern = std::array<std::uint8_t, screen::kCellHeight>;

// The first glyph in code order whose set pixels are `pattern`'s; the one
// search every read-back of the screen uses.
std::optional<std::uint8_t> glyphOf(const GlyphPattern& pattern);

}  // namespace orbivex

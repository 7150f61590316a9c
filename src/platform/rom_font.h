// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/screen_geometry.h"

namespace orbivex {

// The display adapter's 8x16 character set in code page 437 order: glyph ch is
// the kGlyphBytes bytes from kGlyphBytes*ch on, top scan line first, bit 7
// the leftmost pixel. This stands in for the adapter's character-generator ROM.
inline constexpr std::size_t kGlyphCount = 256;
inline constexpr std::size_t kGlyphBytes = screen::kCellHeight;  // one byte a scan line
using FontTable = std::array<std::uint8_t, kGlyphCount * kGlyphBytes>;
extern const FontTable kRomFont8x16;

// The set pixels of one cell, a byte a scan line, bit 7 the leftmost.
using GlyphPattern = std::array<std::uint8_t, screen::kCellHeight>;

// The first glyph in code order whose set pixels are `pattern`'s; the one
// search every read-back of the screen uses.
std::optional<std::uint8_t> glyphOf(const GlyphPattern& pattern);

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Code page 437, the character set of the ROM glyphs, and UTF-8: what the
// text dump writes and what keyboard layouts deliver.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbivex {

// The Unicode character code `ch` shows on screen (a blank for 00h).
char32_t cp437CodePoint(std::uint8_t ch);

// The code page 437 character of a Unicode code point, if the set has it.
// Only codes 20h-7Eh and 80h-FFh count: the control codes and 7Fh are no
// characters a layout types.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t cp);

// The UTF-8 bytes of one code point, appended to `out`.
void appendUtf8(std::string& out, char32_t cp);

// The UTF-8 form of one code page 437 character.
std::string cp437ToUtf8(std::uint8_t ch);

// Decodes UTF-8 text one code point at a time from `i`, which it moves on;
// malformed bytes are skipped. nullopt at the end of the text.
std::optional<char32_t> nextCodePoint(std::string_view s, std::size_t& i);

}  // namespace orbivex

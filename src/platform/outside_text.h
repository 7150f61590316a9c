// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Text that comes from outside the program (a file's keys and values, the
// command line, a key script) shown in a message: every byte that is not
// plain printable ASCII becomes an escape, so a message stays one line that
// cannot steer the terminal, and it is cut short, so a huge value cannot
// flood it.

#include <cstddef>
#include <string>
#include <string_view>

namespace orbivex {

// How many characters of a key or a value a message shows.
inline constexpr std::size_t kShownValueLength = 40;
// How many characters of a file name a message shows.
inline constexpr std::size_t kShownPathLength = 100;

// `text` with \n, \r, \t, \\ and \" as such and every other byte outside
// 0x20..0x7e as \xNN, at most `limit` characters of it; a text cut short
// ends in "...".
std::string escapedText(std::string_view text, std::size_t limit = kShownValueLength);

// The same in double quotes: "fre\x1b]0q".
std::string quotedText(std::string_view text, std::size_t limit = kShownValueLength);

// A message that a lower layer built with `value` in it as it came: the
// value shown as escapedText shows it, and the rest of the message escaped
// as well (it may hold single bytes of the value).
std::string escapedMessage(std::string_view message, std::string_view value);

}  // namespace orbivex

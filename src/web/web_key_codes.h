// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser's names of physical keys (KeyboardEvent.code) as the USB HID
// keyboard usages the PC keyboard table is keyed by. The two name the same
// keys one to one; this file needs no browser header.

#include <span>
#include <string_view>

namespace orbivex::webkeys {

struct CodeUsage {
  std::string_view code;
  int usage;
};

// The keys whose names are not "Key" with a letter, "Digit" with a digit or
// "F" with a number; where two names stand for one key the current one
// comes first.
std::span<const CodeUsage> namedKeys();

// The usage of the key `code` names; 0 for a name the table does not know
// (media keys, browser keys, "Unidentified").
int usageOfCode(std::string_view code);

}  // namespace orbivex::webkeys

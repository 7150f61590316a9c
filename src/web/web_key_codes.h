// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The browser's names of physical keys (KeyboardEvent.code) as the USB HID
// keyboard usages the PC keyboard table is keyed by. The two name the same
// keys one to one; this file needs no browser header.

#include <string_view>

namespace orbivex::webkeys {

// The usage of the key `code` names; 0 for a name the table does not know
// (media keys, browser keys, "Unidentified").
int usageOfCode(std::string_view code);

}  // namespace orbivex::webkeys

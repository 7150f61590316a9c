// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The page's local storage: texts the program keeps between visits (the
// station), under a key of its own. Silent where the browser keeps none
// (private windows, storage switched off): nothing is kept then.

#include <string>

namespace orbivex {

// The text stored under `key`, or an empty one.
std::string loadStoredText(const std::string& key);
// Keeps `text` under `key`; false when the browser refused.
bool storeText(const std::string& key, const std::string& text);

}  // namespace orbivex

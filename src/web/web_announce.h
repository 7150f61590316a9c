// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Sentences for the page's screen reader: each goes to the page's script,
// which shows it in a live region beside the canvas, with the help page
// now shown as a block of lines to read.

#include <string>
#include <vector>

namespace orbivex {

// `sentence` is said; `page` (one entry a line, empty off the help) is the
// help page on screen, newly opened or turned when `pageIsNew`.
void sendAnnouncement(const std::string& sentence, const std::vector<std::string>& page, bool pageIsNew);

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program in the browser page, for its entry point: the calculator on
// the web back end with what the page adds around it (the kept station, the
// live region's announcements, the Moon button, the schedule of the key
// line's places).

#include <string>
#include <vector>

#include "platform/platform.h"

namespace orbivex {

// Runs the calculator on `platform` with the colour parameters of the page's
// address (?bg=12&bar=3) as its two words; the exit status.
int runPage(Platform& platform, const std::vector<std::string>& colourArgs);

}  // namespace orbivex

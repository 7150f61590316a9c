// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text a stored value is written in (station files, the page's kept
// station, the trace): the fewest significant digits that read back to the
// very same 64-bit value, in fixed or scientific notation, whichever is
// shorter (fixed on a tie). Both builds compile this one routine, the
// browser's standard library having no floating-point to_chars; natively it
// gives, character for character, what std::to_chars gives.

#include <string>

namespace orbivex {

std::string exactNumberText(double value);

}  // namespace orbivex

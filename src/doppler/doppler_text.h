// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The two paragraphs of explanation on the Doppler screen: 13 lines of 77
// characters, drawn from column 1, rows 15..22 and 24..28.

#include <string_view>

namespace orbivex {

inline constexpr int kDopplerTextLineWidth = 77;
inline constexpr int kDopplerTextLineCount = 13;
// Lines 0..7 are the first paragraph, 8..12 the second.
inline constexpr int kDopplerTextSecondParagraph = 8;

// Line i = 0..12, blank-padded to 77 characters.
std::string_view dopplerTextLine(int i);

}  // namespace orbivex

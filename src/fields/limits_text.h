// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The limits texts: one per input field, shown in the Limits box and parsed
// by the commit for the minimum and maximum. Their numbering and their
// layout, written once.

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/field_values.h"

namespace orbivex {

// The main-screen inputs first in field order, then the Doppler inputs.
using LimitsEntry = int;  // 1..28; index 0 is never used

constexpr LimitsEntry limitsEntryFor(FieldId f) {
  return f <= field::kLastMainInput ? f : f - (field::kFirstDopplerInput - field::kLastMainInput - 1);
}

namespace limits {
inline constexpr LimitsEntry kRxGain = limitsEntryFor(field::kRxGain);
inline constexpr LimitsEntry kTxGain = limitsEntryFor(field::kTxGain);
inline constexpr LimitsEntry kRxSize = limitsEntryFor(field::kRxSize);
inline constexpr LimitsEntry kTxSize = limitsEntryFor(field::kTxSize);
inline constexpr LimitsEntry kPathDistance = limitsEntryFor(field::kPathDistance);
inline constexpr LimitsEntry kMoonDistance = limitsEntryFor(field::kMoonDistance);
inline constexpr LimitsEntry kLatitude = limitsEntryFor(field::kLatitude);
inline constexpr LimitsEntry kMonthDay = limitsEntryFor(field::kMonthDay);
inline constexpr LimitsEntry kCount = kMonthDay;
}  // namespace limits

// The layout: "0.000 to 25.00 dB ", 18 characters, the minimum from the
// first and the maximum from the tenth; each five characters wide, the
// distance to the Moon's six.
inline constexpr std::size_t kLimitsTextLength = 18;
inline constexpr std::size_t kLimitsMinimumAt = 0;
inline constexpr std::size_t kLimitsMaximumAt = 9;
inline constexpr int kLimitsNumberWidth = 5;

constexpr int limitsDigits(FieldId f) {
  return f == field::kMoonDistance ? kLimitsNumberWidth + 1 : kLimitsNumberWidth;
}

// Writes the first five characters of `text` over the minimum or the
// maximum of the limits text `limits`. Rewritten limits (gains, sizes and
// the far field) are five-character numbers.
inline void writeLimitsMinimum(std::string& limits, std::string_view text) {
  limits.replace(kLimitsMinimumAt, kLimitsNumberWidth, text.substr(0, kLimitsNumberWidth));
}
inline void writeLimitsMaximum(std::string& limits, std::string_view text) {
  limits.replace(kLimitsMaximumAt, kLimitsNumberWidth, text.substr(0, kLimitsNumberWidth));
}

}  // namespace orbivex

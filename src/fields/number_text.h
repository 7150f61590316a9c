// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Reading a number typed into a field or written in a limits text.

#include <string_view>

namespace orbivex {

// `result` is 0 for a well-formed number whose value fits in a finite
// 64-bit real; otherwise it is the 1-based position of the first character
// that breaks the syntax (one past the end when the text stops too early,
// or when the value is out of range) and `value` is 0.
struct NumberConversion {
  double value;
  int result;
};

// Syntax: leading blanks, an optional sign, digits with an optional decimal
// point (at least a digit or the point), an optional exponent ("E" or "e",
// optional sign, at least one digit, magnitude below 4999), and nothing
// after it. The value is the decimal text correctly rounded to extended
// precision and then to 64 bits.
NumberConversion convertNumber(std::string_view text);

// Minimum and maximum read from a limits text whose numbers are `digits`
// characters wide (6 for the Moon distance, 5 otherwise): the minimum at
// positions 1..digits, the maximum at positions 10..9+digits with one
// trailing blank dropped.
struct EntryLimits {
  double minimum;
  double maximum;
};
EntryLimits entryLimits(std::string_view limitsText, int digits);

}  // namespace orbivex

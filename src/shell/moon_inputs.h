// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Moon as it is at a place and time, as inputs of the calculator: its
// distance from the station, and for the Doppler screen the station's
// latitude, the Moon's declination and hour angle and the day of the lunar
// month.

#include <string>
#include <vector>

#include "ephemeris/moon.h"
#include "fields/input_set.h"

namespace orbivex {

// The five inputs of `view`, each pulled into its field's limits where the
// true value lies outside them; one line for each such value in `notes`,
// saying which value, its true value and why.
InputSet moonInputs(const MoonView& view, std::vector<std::string>& notes);

// One line setting the echo Doppler the ephemeris gives (from the range rate
// of `view`) beside the sum the Doppler screen's formula makes of `values`,
// both at the frequency in `values`: the formula is an approximation, and
// its inputs may have been pulled to their limits.
std::string dopplerComparison(const MoonView& view, const FieldValues& values);

// A note when `julianDay` lies more than a century from `nowJulianDay`
// (either way), where the lunar series and the extrapolated difference of
// the time scales lose accuracy; empty otherwise.
std::string ephemerisRangeNote(double julianDay, double nowJulianDay);

}  // namespace orbivex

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

// The two-way Doppler shift of the station's own echo at `frequencyMHz`,
// in Hz, from the rate at which the distance to the Moon grows (km/s):
// negative while the Moon recedes.
double echoDopplerHz(double rangeRateKmS, double frequencyMHz);

// The line that gives it beside the screen's own Doppler figures.
std::string echoDopplerLine(double rangeRateKmS, double frequencyMHz);

}  // namespace orbivex

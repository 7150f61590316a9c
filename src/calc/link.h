// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Line-of-sight and Earth-Moon-Earth link results.

#include "calc/field_values.h"

namespace orbivex {

// Far-field distance 2 D^2 / lambda in km of a dish with the larger of the
// two antenna gains (fields 15, 16), whatever the antenna type; at least
// 0.001 km.
double farFieldDistance(const FieldValues& fields, double wavelength);

// Fields 28 (MDS), 36 (MDS as volts), 29 (path length for 10 dB SNR),
// 31 (received signal at field 23), 38 (that signal as volts) and 30 (SNR at
// field 23), in that order, each from the ones before.
void computeLineOfSight(FieldValues& fields);

// Lunar reflection coefficient at a frequency in MHz: falls linearly with
// frequency down to a floor of 0.05.
double reflectionCoefficient(double freqMHz);

// Fields 33 (EME path loss), 34 (received EME signal), 39 (as volts), the
// receiving beamwidth 40 for Yagi and other, the Moon noise temperature,
// 32 (EME SNR) and 35 (SNR loss to Moon noise), in that order.
void computeEme(AntennaType type, FieldValues& fields, double& moonNoiseTemp);

}  // namespace orbivex

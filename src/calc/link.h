// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Line-of-sight and Earth-Moon-Earth link results.

#include "calc/field_values.h"

namespace orbivex {

// Far-field distance 2 D^2 / lambda in km of a dish with the larger of the
// two antenna gains (kRxGain, kTxGain), whatever the antenna type; at least
// 0.001 km.
double farFieldDistance(const FieldValues& fields, double wavelength);

// kMds, kMdsVolts, kRangeFor10dB (path length for 10 dB SNR), kPathSignal
// (received signal at kPathDistance), kPathSignalVolts and kPathSnr, in that
// order, each from the ones before.
void computeLineOfSight(FieldValues& fields);

// Lunar reflection coefficient at a frequency in MHz: falls linearly with
// frequency down to a floor of 0.05.
double reflectionCoefficient(double freqMHz);

// kEmePathLoss, kEmeSignal (received EME signal), kEmeSignalVolts, the
// receiving beamwidth kRxBeamwidth for Yagi and other, the Moon noise
// temperature, kEmeSnr and kMoonNoiseLoss (SNR loss to Moon noise), in that
// order.
void computeEme(AntennaType type, FieldValues& fields, double& moonNoiseTemp);

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Antenna model: gain from size and size from gain for a dish or a Yagi,
// beamwidths, and the gain and size ranges that follow the frequency.

#include "calc/field_values.h"

namespace orbivex {

// Wavelength in metres of a frequency in MHz.
double wavelengthFor(double freqMHz);

// Diameter in metres of a dish of the given gain, at an aperture efficiency
// of 7 / (4 pi), about 56 %.
long double dishDiameter(long double gainDbi, long double lambda);

// Sizes (kRxSize, kTxSize) to gains (kRxGain, kTxGain); for a dish also the
// beamwidths (kRxBeamwidth, kTxBeamwidth). Uses the given wavelength as it is. Nothing for type Other.
void sizeToGain(AntennaType type, double wavelength, FieldValues& fields);

// Recomputes the wavelength from kFrequency, then gains to sizes and, for a
// dish, the beamwidths. Returns the wavelength.
double gainToSize(AntennaType type, FieldValues& fields);

// Permitted range for the given type: the maximum gain (dBi) and, for a dish
// or a Yagi, the minimum and maximum size (m). Sizes are 0 for type Other.
struct AntennaRanges {
  double maxGain;
  double minSize;
  double maxSize;
};
AntennaRanges antennaRanges(AntennaType type, double freqMHz, double wavelength);

// Pulls kTxSize and then kRxSize into the size range, landing just inside it.
void clampSizes(const AntennaRanges& ranges, FieldValues& fields);

// Beamwidth in degrees of a Yagi or other antenna of the given gain.
double yagiOtherBeamwidth(double gainDbi);

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/antenna.h"

#include <cmath>

#include "calc/constants.h"
#include "calc/decibel.h"

namespace orbivex {

using constants::pi;

namespace {

// Dish gain over isotropic from diameter: 7 pi (D/2)^2 / lambda^2, that is
// (pi D / lambda)^2 at an aperture efficiency of 7 / (4 pi), about 56 %.
long double dishGain(long double diameter, long double lambda) {
  const long double radius = diameter / 2;
  return dB10(radius * radius * pi * 7 / (lambda * lambda));
}

// Gain in dBi grows with the logarithm of the boom in wavelengths: one wavelength gives 3.7 * (ln
// 1.15 + 2.66) + 1.23, about 11.6. The 0.15 keeps the logarithm finite for a zero boom, which
// gives about 4.05.
long double yagiGain(long double boom, long double lambda) {
  return 3.7L * (std::log(boom / lambda + 0.15L) + 2.66L) + 1.23L;
}

// Solves yagiGain for the boom, so the constants of both must change together. A gain below about
// 4.05 dBi gives a negative length.
long double yagiBoom(long double gainDbi, long double lambda) {
  return (std::exp((gainDbi - 1.23L) / 3.7L - 2.66L) - 0.15L) * lambda;
}

// Degrees, with both lengths in the same unit: 70 * 0.2313 / 3 is about 5.4 for a 3 m dish at 1296
// MHz.
long double dishBeamwidth(long double lambda, long double diameter) { return 70 * lambda / diameter; }

// Each antenna field and the fields that follow from it.
struct AntennaFields {
  FieldId gain;
  FieldId size;
  FieldId beamwidth;
};
constexpr AntennaFields kReceiving = {field::kRxGain, field::kRxSize, field::kRxBeamwidth};
constexpr AntennaFields kTransmitting = {field::kTxGain, field::kTxSize, field::kTxBeamwidth};
}  // namespace

long double dishDiameter(long double gainDbi, long double lambda) {
  // Undoes dishGain: the exponential turns dBi back into a ratio, the root gives the radius, and
  // the 2 makes it a diameter.
  return 2 * std::sqrt(std::exp(gainDbi / constants::tenOverLn10) / 7 * lambda * lambda / pi);
}

double wavelengthFor(double freqMHz) { return static_cast<double>(constants::lightMetresMHz / freqMHz); }

void sizeToGain(AntennaType type, double wavelength, FieldValues& fields) {
  const long double lambda = wavelength;
  for (const AntennaFields& a : {kReceiving, kTransmitting}) {
    const long double size = fields[a.size];
    if (type == AntennaType::Dish) {
      fields[a.gain] = static_cast<double>(dishGain(size, lambda));
      fields[a.beamwidth] = static_cast<double>(dishBeamwidth(lambda, size));
    } else if (type == AntennaType::Yagi) {
      // The beamwidths stay untouched here; computeEme derives the receiving one from the gain.
      fields[a.gain] = static_cast<double>(yagiGain(size, lambda));
    }
  }
}

double gainToSize(AntennaType type, FieldValues& fields) {
  const double wavelength = wavelengthFor(fields[field::kFrequency]);
  const long double lambda = wavelength;
  for (const AntennaFields& a : {kReceiving, kTransmitting}) {
    const long double gain = fields[a.gain];
    if (type == AntennaType::Dish) {
      fields[a.size] = static_cast<double>(dishDiameter(gain, lambda));
      // Needs the size stored just above, so the two statements cannot be swapped.
      fields[a.beamwidth] = static_cast<double>(dishBeamwidth(lambda, fields[a.size]));
    } else if (type == AntennaType::Yagi) {
      fields[a.size] = static_cast<double>(yagiBoom(gain, lambda));
    }
  }
  return wavelength;
}

// The frequency picks the branch and the wavelength gives the figures, so both must describe the
// same frequency.
AntennaRanges antennaRanges(AntennaType type, double freqMHz, double wavelength) {
  const long double lambda = wavelength;
  AntennaRanges r{0.0, 0.0, 0.0};
  if (type == AntennaType::Yagi) {
    // Below 75 MHz the limit is the gain of a 100 m boom.
    r.maxGain = freqMHz < 75 ? static_cast<double>(yagiGain(100, lambda)) : 23.0;
    // A boom of 24.5 wavelengths has about 22.9 dBi by yagiGain, close to the fixed 23.0 maximum.
    const long double maxBoom = 24.5L * lambda;
    r.maxSize = maxBoom >= 100 ? 100.0 : static_cast<double>(maxBoom);
    r.minSize = static_cast<double>(0.23L * lambda);
  } else {
    // Dish and other: the gain of a dish of about 1000 m, at most 100 dBi.
    r.maxGain = freqMHz < 12650 ? static_cast<double>(dB10(5493000 / (lambda * lambda))) : 100.0;
    if (type == AntennaType::Dish) {
      // By dishGain, 42648 wavelengths correspond to about 100 dBi, the cap on the gain.
      const long double maxDiameter = 42648 * lambda;
      // 999.949 keeps the one-decimal text of the maximum at "999.9".
      r.maxSize = maxDiameter >= 999.95L ? 999.949 : static_cast<double>(maxDiameter);
      const long double minDiameter = 3.02L * lambda;
      r.minSize = minDiameter < 0.1L ? 0.1 : static_cast<double>(minDiameter);
    }
  }
  return r;
}

// Changes the sizes alone, so gains and beamwidths derived earlier no longer match a clamped size
// until sizeToGain runs. For type Other both limits are 0, which turns any nonzero size into 0.
void clampSizes(const AntennaRanges& ranges, FieldValues& fields) {
  for (FieldId f : {field::kTxSize, field::kRxSize}) {
    if (fields[f] < ranges.minSize) fields[f] = static_cast<double>(1.005L * ranges.minSize);
    // The 0.5 % margin keeps the result off the limit itself: a 120 m boom with a 100 m maximum
    // becomes 99.5 m.
    if (fields[f] > ranges.maxSize) fields[f] = static_cast<double>(0.995L * ranges.maxSize);
  }
}

double yagiOtherBeamwidth(double gainDbi) {
  return static_cast<double>(std::sqrt(38000.0L / pow10(static_cast<double>(static_cast<long double>(gainDbi) / 10))));
}

}  // namespace orbivex

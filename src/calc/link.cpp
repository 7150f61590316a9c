// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/link.h"

#include <cmath>

#include "calc/antenna.h"
#include "calc/constants.h"
#include "calc/decibel.h"

namespace orbivex {

namespace {
// -10 log10 of Boltzmann's constant in mW per kelvin per hertz.
constexpr long double boltzmannDbm = 198.5998L;
// Free-space loss between isotropic antennas for 1 MHz and 1 km.
constexpr long double freeSpaceLoss1MHz1km = 32.442L;

// Voltage across 50 ohms of a power in dBm.
double voltsAcross50Ohm(long double dBm) { return static_cast<double>(std::sqrt(undB10(dBm) / 1000 * 50)); }

long double freeSpaceLossAtFrequency(long double freqMHz) { return dB20(freqMHz) + freeSpaceLoss1MHz1km; }
}  // namespace

double farFieldDistance(const FieldValues& fields, double wavelength) {
  const long double lambda = wavelength;
  const long double gain =
      fields[field::kRxGain] > fields[field::kTxGain] ? fields[field::kRxGain] : fields[field::kTxGain];
  const long double d = dishDiameter(gain, lambda);
  double distance = static_cast<double>(d * d / lambda * 2 / 1000);
  if (distance < 0.001) distance = 0.001;
  return distance;
}

void computeLineOfSight(FieldValues& fv) {
  using namespace field;
  fv[kMds] = static_cast<double>((dB10(fv[kSystemTemp]) - boltzmannDbm) + dB10(fv[kBandwidth]));
  fv[kMdsVolts] = voltsAcross50Ohm(fv[kMds]);

  const long double gains = static_cast<long double>(fv[kRxGain]) + fv[kTxGain] + fv[kPowerDbm];
  const long double allowedLoss = ((gains - fv[kMds]) - 10) - freeSpaceLossAtFrequency(fv[kFrequency]);
  fv[kRangeFor10dB] = pow10(static_cast<double>(allowedLoss / 20));

  long double received = -(freeSpaceLossAtFrequency(fv[kFrequency]) + dB20(fv[kPathDistance]));
  received += fv[kRxGain];
  received += fv[kTxGain];
  received += fv[kPowerDbm];
  fv[kPathSignal] = static_cast<double>(received);
  fv[kPathSignalVolts] = voltsAcross50Ohm(fv[kPathSignal]);
  fv[kPathSnr] = static_cast<double>(static_cast<long double>(fv[kPathSignal]) - fv[kMds]);
}

double reflectionCoefficient(double freqMHz) {
  const double r = static_cast<double>(0.0663L - static_cast<long double>(freqMHz) / 432 / 1450);
  return r < 0.05 ? 0.05 : r;
}

void computeEme(AntennaType type, FieldValues& fv, double& moonNoiseTemp) {
  using namespace field;
  const long double r = reflectionCoefficient(fv[kFrequency]);
  // Path loss with lengths in statute miles; 2160 miles is the Moon's
  // diameter, the wavelength is taken afresh from the frequency.
  constexpr long double kmPerMile = 1.609334L;
  const long double n = (constants::lightMetresMHz / fv[kFrequency]) / 1609.334L * 2160 * r;
  const long double miles = static_cast<long double>(fv[kMoonDistance]) / kmPerMile;
  const long double m = miles * miles * 12.5663706143591725L;
  fv[kEmePathLoss] = static_cast<double>(dB20(n / m));

  long double received = fv[kEmePathLoss];
  received += fv[kRxGain];
  received += fv[kTxGain];
  received += fv[kPowerDbm];
  fv[kEmeSignal] = static_cast<double>(received);
  fv[kEmeSignalVolts] = voltsAcross50Ohm(fv[kEmeSignal]);

  if (type == AntennaType::Yagi || type == AntennaType::Other) fv[kRxBeamwidth] = yagiOtherBeamwidth(fv[kRxGain]);

  // The Moon as a 225 K disc 0.52 degrees across: it fills a beam narrower
  // than that, and a beam of 35 degrees or more sees practically none of it.
  const long double beam = fv[kRxBeamwidth];
  if (beam < 35) {
    const long double fill = 0.52L / beam;
    moonNoiseTemp = static_cast<double>(fill * fill * 225);
    if (beam < 0.52L) moonNoiseTemp = 225.0;
  } else {
    moonNoiseTemp = 0.0001;
  }

  fv[kEmeSnr] = static_cast<double>(static_cast<long double>(fv[kEmeSignal]) -
                                    (dB10(static_cast<long double>(fv[kSystemTemp]) + moonNoiseTemp) - boltzmannDbm) -
                                    dB10(fv[kBandwidth]));
  fv[kMoonNoiseLoss] = static_cast<double>(dB10(static_cast<long double>(moonNoiseTemp) / fv[kSystemTemp] + 1));
}

}  // namespace orbivex

#include "calc/link.h"

#include <cmath>

#include "calc/antenna.h"
#include "calc/decibel.h"

namespace orbivex {

namespace {
constexpr long double pi = 3.141592653589793;
constexpr long double tenOverLn10 = 4.34294481903251839L;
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
  const long double gain = fields[15] > fields[16] ? fields[15] : fields[16];
  const long double d = 2 * std::sqrt(std::exp(gain / tenOverLn10) / 7 * lambda * lambda / pi);
  double distance = static_cast<double>(d * d / lambda * 2 / 1000);
  if (distance < 0.001) distance = 0.001;
  return distance;
}

void computeLineOfSight(FieldValues& fv) {
  fv[28] = static_cast<double>((dB10(fv[27]) - boltzmannDbm) + dB10(fv[19]));
  fv[36] = voltsAcross50Ohm(fv[28]);

  const long double gains = static_cast<long double>(fv[15]) + fv[16] + fv[21];
  const long double allowedLoss = ((gains - fv[28]) - 10) - freeSpaceLossAtFrequency(fv[20]);
  fv[29] = pow10(static_cast<double>(allowedLoss / 20));

  long double received = -(freeSpaceLossAtFrequency(fv[20]) + dB20(fv[23]));
  received += fv[15];
  received += fv[16];
  received += fv[21];
  fv[31] = static_cast<double>(received);
  fv[38] = voltsAcross50Ohm(fv[31]);
  fv[30] = static_cast<double>(static_cast<long double>(fv[31]) - fv[28]);
}

double reflectionCoefficient(double freqMHz) {
  const double r = static_cast<double>(0.0663L - static_cast<long double>(freqMHz) / 432 / 1450);
  return r < 0.05 ? 0.05 : r;
}

void computeEme(AntennaType type, FieldValues& fv, double& moonNoiseTemp) {
  const long double r = reflectionCoefficient(fv[20]);
  // Path loss with lengths in statute miles; 2160 miles is the Moon's
  // diameter, the wavelength is taken afresh from the frequency.
  constexpr long double kmPerMile = 1.609334L;
  const long double n = (299.793L / fv[20]) / 1609.334L * 2160 * r;
  const long double miles = static_cast<long double>(fv[24]) / kmPerMile;
  const long double m = miles * miles * 12.5663706143591725L;
  fv[33] = static_cast<double>(dB20(n / m));

  long double received = fv[33];
  received += fv[15];
  received += fv[16];
  received += fv[21];
  fv[34] = static_cast<double>(received);
  fv[39] = voltsAcross50Ohm(fv[34]);

  if (type == AntennaType::Yagi || type == AntennaType::Other) fv[40] = yagiOtherBeamwidth(fv[15]);

  // The Moon as a 225 K disc 0.52 degrees across: it fills a beam narrower
  // than that, and a beam of 35 degrees or more sees practically none of it.
  const long double beam = fv[40];
  if (beam < 35) {
    const long double fill = 0.52L / beam;
    moonNoiseTemp = static_cast<double>(fill * fill * 225);
    if (beam < 0.52L) moonNoiseTemp = 225.0;
  } else {
    moonNoiseTemp = 0.0001;
  }

  fv[32] = static_cast<double>(static_cast<long double>(fv[34]) -
                               (dB10(static_cast<long double>(fv[27]) + moonNoiseTemp) - boltzmannDbm) -
                               dB10(fv[19]));
  fv[35] = static_cast<double>(dB10(static_cast<long double>(moonNoiseTemp) / fv[27] + 1));
}

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#include "calc/doppler.h"

#include <cmath>

#include "calc/constants.h"

namespace orbivex {

namespace {
long double toRadians(double degrees) { return static_cast<long double>(degrees) / constants::degreesPerRadian; }
}  // namespace

void computeDoppler(FieldValues& v, double wavelength) {
  using namespace field;
  const long double phi = toRadians(v[kLatitude]);
  const long double delta = toRadians(v[kDeclination]);
  const long double hourAngle = toRadians(v[kHourAngle]);
  const long double day = v[kMonthDay];
  const long double mhz = v[kFrequency];
  const long double lambda = wavelength;
  // 926 m/s over the wavelength gives hertz; zero at an hour angle of 0,
  // positive while the Moon rises and negative while it sets.
  v[kRawShift] = static_cast<double>(std::cos(phi) * 926.0L * std::sin(hourAngle) * std::cos(delta) / lambda *
                                     (1.0L + 0.034L * std::cos(hourAngle)));
  // One sine period in about 27.32 days; about 570 Hz at 1296 MHz.
  v[kCorrection] = static_cast<double>(std::sin(0.229984835L * day) * mhz / 2.2735L);
}

double dopplerSum(const FieldValues& v) {
  return static_cast<double>(static_cast<long double>(v[field::kRawShift]) + v[field::kCorrection]);
}

}  // namespace orbivex

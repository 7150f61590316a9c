// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Degrees, the day and the angle ranges the Moon's arithmetic shares, in
// both builds.

#include <cmath>

namespace orbivex::angles {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
inline constexpr double kSecondsPerDay = 86400.0;

inline double sinDeg(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
inline double cosDeg(double degrees) { return std::cos(degrees * kRadiansPerDegree); }
inline double tanDeg(double degrees) { return std::tan(degrees * kRadiansPerDegree); }

// Into -180 (exclusive) to 180 (inclusive).
inline double signedAngle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a;
}

// Into 0 (inclusive) to 360 (exclusive).
inline double positiveAngle(double degrees) {
  const double a = std::fmod(degrees, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}

}  // namespace orbivex::angles

// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon of a track seen from a station: plain arithmetic on the track's
// nodes, the same in both builds whoever summed the lunar series.
#include <algorithm>
#include <cmath>

#include "ephemeris/angles.h"
#include "ephemeris/moon.h"

namespace orbivex {
namespace {

using namespace angles;

// The Earth's figure (IAU 1976): equatorial radius and polar-to-equatorial
// axis ratio.
constexpr double kEarthEquatorialRadiusKm = 6378.14;
constexpr double kEarthAxisRatio = 0.99664719;

// The weights of four nodes at -1, 0, 1, 2 for a place `u` (0 to 1) between
// the middle two, and those of the rate per step.
struct Weights {
  double w[4];
};
Weights lagrange(double u) {
  return {{-u * (u - 1.0) * (u - 2.0) / 6.0, (u + 1.0) * (u - 1.0) * (u - 2.0) / 2.0, -(u + 1.0) * u * (u - 2.0) / 2.0,
           (u + 1.0) * u * (u - 1.0) / 6.0}};
}
Weights lagrangeRate(double u) {
  return {{-(3.0 * u * u - 6.0 * u + 2.0) / 6.0, (3.0 * u * u - 4.0 * u - 1.0) / 2.0,
           -(3.0 * u * u - 2.0 * u - 2.0) / 2.0, (3.0 * u * u - 1.0) / 6.0}};
}

}  // namespace

int moonTrackNodeCount(double fromJulianDay, double toJulianDay) {
  // One node before the first moment and two after the last, for the four
  // an interpolation takes.
  return int(std::ceil(std::fmax(0.0, toJulianDay - fromJulianDay) / kMoonTrackStepDays)) + 4;
}

void countSiderealOn(MoonTrack& track) {
  // A step turns the sky by some 45 degrees: the angle that follows is the
  // nearest one ahead.
  for (std::size_t i = 1; i < track.nodes.size(); ++i) {
    const double previous = track.nodes[i - 1].greenwichSidereal;
    track.nodes[i].greenwichSidereal = previous + positiveAngle(track.nodes[i].greenwichSidereal - previous);
  }
}

Rectangular stationFromCentre(GeoPosition station, double localSidereal) {
  // Geocentric latitude from the oblate figure.
  double u = std::atan2(kEarthAxisRatio * sinDeg(station.latitude), cosDeg(station.latitude));
  double rhoCos = std::cos(u) * kEarthEquatorialRadiusKm;
  double rhoSin = kEarthAxisRatio * std::sin(u) * kEarthEquatorialRadiusKm;
  return {rhoCos * cosDeg(localSidereal), rhoCos * sinDeg(localSidereal), rhoSin};
}

MoonSight moonSight(const MoonTrack& track, GeoPosition station, double julianDay) {
  const double position = (julianDay - track.firstJulianDay) / track.stepDays;
  const int last = int(track.nodes.size()) - 3;
  const int i = std::max(1, std::min(last, int(std::floor(position))));
  const double u = position - i;
  const Weights w = lagrange(u);
  const Weights r = lagrangeRate(u);
  Rectangular m{0, 0, 0};
  Rectangular rate{0, 0, 0};
  double greenwich = 0.0;
  for (int k = 0; k < 4; ++k) {
    const MoonTrack::Node& n = track.nodes[static_cast<std::size_t>(i - 1 + k)];
    m.x += w.w[k] * n.x;
    m.y += w.w[k] * n.y;
    m.z += w.w[k] * n.z;
    rate.x += r.w[k] * n.x;
    rate.y += r.w[k] * n.y;
    rate.z += r.w[k] * n.z;
    greenwich += w.w[k] * n.greenwichSidereal;
  }
  const double perSecond = 1.0 / (track.stepDays * kSecondsPerDay);
  const double localSidereal = greenwich + station.longitude;
  const Rectangular s = stationFromCentre(station, localSidereal);
  const Rectangular d{m.x - s.x, m.y - s.y, m.z - s.z};
  MoonSight sight;
  sight.distanceKm = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The station moves with the Earth's turning: omega times its distance
  // from the axis, eastwards.
  const Rectangular stationRate{-kEarthTurnRadiansPerSecond * s.y, kEarthTurnRadiansPerSecond * s.x, 0.0};
  sight.rangeRateKmPerSecond =
      (d.x * (rate.x * perSecond - stationRate.x) + d.y * (rate.y * perSecond - stationRate.y) +
       d.z * (rate.z * perSecond - stationRate.z)) /
      sight.distanceKm;
  sight.declination = std::asin(d.z / sight.distanceKm) / kRadiansPerDegree;
  const double rightAscension = std::atan2(d.y, d.x) / kRadiansPerDegree;
  const double h = signedAngle(localSidereal - rightAscension);
  sight.westHourAngle = h;
  const double phi = station.latitude;
  const double delta = sight.declination;
  const double sinElevation = sinDeg(phi) * sinDeg(delta) + cosDeg(phi) * cosDeg(delta) * cosDeg(h);
  sight.elevation = std::asin(std::fmax(-1.0, std::fmin(1.0, sinElevation))) / kRadiansPerDegree;
  sight.azimuth = positiveAngle(
      std::atan2(-cosDeg(delta) * sinDeg(h), sinDeg(delta) * cosDeg(phi) - cosDeg(delta) * sinDeg(phi) * cosDeg(h)) /
      kRadiansPerDegree);
  sight.parallacticAngle =
      std::atan2(sinDeg(h), tanDeg(phi) * cosDeg(delta) - sinDeg(delta) * cosDeg(h)) / kRadiansPerDegree;
  return sight;
}

}  // namespace orbivex

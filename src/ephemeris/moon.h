// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The Moon as a station sees it at one moment, from libnova's lunar theory
// (ELP 2000-82B): the values an EME station needs for the distance of the
// echo path and for the Doppler shift of its own echo.

#include <vector>

#include "ephemeris/place.h"

namespace orbivex {

// A position on the sky of date: true equator and equinox of the moment,
// nutation included.
struct EquatorialPosition {
  double rightAscension = 0.0;  // degrees, 0 to 360
  double declination = 0.0;     // degrees, north positive
  double distanceKm = 0.0;      // to the centre of the Moon
};

struct MoonView {
  // From the station to the centre of the Moon, km.
  double distanceKm = 0.0;
  // Seen from the station (topocentric): declination in degrees; hour angle
  // in degrees EAST of the meridian, -180 to 180: 0 at the upper transit,
  // positive before it: +90 a quarter turn of the sky (some six hours)
  // before the transit and -90 as long after, which is moonrise and moonset
  // only when the station or the Moon is on the equator (the astronomers'
  // hour angle with the sign turned round); altitude above the horizon in
  // degrees, without refraction, negative when the Moon is below it.
  double declination = 0.0;
  double hourAngle = 0.0;
  double altitude = 0.0;
  // The station's latitude without its sign: what the Doppler shift depends
  // on is its cosine.
  double latitudeMagnitude = 0.0;
  // Days since the last apogee, and that apogee's Julian day (UTC). The
  // Doppler screen's correction is a sine of this day that is positive while
  // the Moon comes closer, which it does from apogee to perigee.
  double dayOfLunarMonth = 0.0;
  double lastApogee = 0.0;
  // How fast the distance from the station grows, km/s: negative while the
  // Moon comes closer. The Earth's turning and the Moon's own motion both.
  double rangeRateKmPerSecond = 0.0;
  // The same Moon seen from the centre of the Earth.
  EquatorialPosition geocentric;
};

// The Moon seen from `station` (height 0) at `julianDay` (UTC, see
// utc_time.h).
MoonView moonView(GeoPosition station, double julianDay);

// The apparent geocentric position at `julianEphemerisDay`, a Julian day on
// the dynamical time scale (TT), as published ephemerides give it.
EquatorialPosition moonGeocentric(double julianEphemerisDay);

// The dynamical time (TT) of a UTC moment, both as Julian days.
double dynamicalJulianDay(double julianDay);

// The Julian day (UTC) of the last apogee at or before `julianDay`: the
// latest maximum of the Earth-Moon distance, within about two seconds of
// the full lunar series' maximum. A day-by-day search with the series cut
// short brackets it, a parabola through the samples and one through a
// longer series narrow it, and the slope of a series nearly as long as the
// full one places it.
double lastApogeeBefore(double julianDay);

// The shift in Hz of an echo off the Moon at `frequencyMHz` from the range
// rate of `view`: the path is travelled twice, so twice the rate over the
// speed of light; negative while the Moon recedes.
double echoDopplerHz(const MoonView& view, double frequencyMHz);

// The Earth turns through 360.9856 degrees a day against the equinox.
inline constexpr double kEarthTurnRadiansPerSecond = 360.98564736629 * 3.14159265358979323846 / 180.0 / 86400.0;

// A place in a rectangular equatorial frame, km.
struct Rectangular {
  double x, y, z;
};

// The station (height 0) from the Earth's centre, in the equatorial frame
// whose meridian of `localSiderealDegrees` is the station's: geocentric
// latitude from the Earth's oblate figure.
Rectangular stationFromCentre(GeoPosition station, double localSiderealDegrees);

// The Moon over a span of time, for any number of stations: its geocentric
// place (rectangular, km, true equator and equinox of date) and the
// apparent sidereal angle of Greenwich (degrees, counted on without
// wrapping) at moments `stepDays` apart, between which they are
// interpolated. The lunar series is summed once a node, not once a moment
// and station.
struct MoonTrack {
  double firstJulianDay = 0.0;  // UTC, of node 0
  double stepDays = 0.0;
  struct Node {
    double x, y, z;
    double greenwichSidereal;
  };
  std::vector<Node> nodes;
};

// The track for the moments `fromJulianDay` to `toJulianDay` (UTC), from
// libnova's series (native only; the page makes its nodes with its own
// ephemeris): one node before the first moment, two after the last, nodes
// kMoonTrackStepDays apart. Three hours: the Moon's place between them, from
// four of them, is within metres of the series (the interpolation's error
// grows with the fourth power of the step, some 0.1 km at twelve hours).
inline constexpr double kMoonTrackStepDays = 0.125;
MoonTrack moonTrack(double fromJulianDay, double toJulianDay);
// How many nodes a track of that span has.
int moonTrackNodeCount(double fromJulianDay, double toJulianDay);
// Makes the nodes' sidereal angles (each 0 to 360) count on from node to
// node, so that they interpolate.
void countSiderealOn(MoonTrack& track);

// The Moon from a station, of a track.
struct MoonSight {
  double distanceKm = 0.0;  // to the centre of the Moon
  // Degrees: azimuth from north through east, 0 to 360; elevation above
  // the horizon without refraction.
  double azimuth = 0.0;
  double elevation = 0.0;
  // Topocentric declination; hour angle west of the meridian (the
  // astronomers' sign), -180 to 180; the parallactic angle, the angle at the
  // Moon from the celestial pole to the zenith, positive west of the
  // meridian.
  double declination = 0.0;
  double westHourAngle = 0.0;
  double parallacticAngle = 0.0;
  // How fast the distance grows, km/s.
  double rangeRateKmPerSecond = 0.0;
};

// The Moon seen from `station` at `julianDay` (UTC), within the track's
// span.
MoonSight moonSight(const MoonTrack& track, GeoPosition station, double julianDay);

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/moon.h"

#include <libnova/dynamical_time.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>

#include <cmath>

namespace orbivex {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;
constexpr double kJ2000 = 2451545.0;

// The Earth's figure (IAU 1976): equatorial radius and polar-to-equatorial
// axis ratio.
constexpr double kEarthEquatorialRadiusKm = 6378.14;
constexpr double kEarthAxisRatio = 0.99664719;

// Between a perigee and the next the Moon takes 24.6 to 28.6 days; a search
// over 35 days back always holds one. Perigee distances lie below
// 371000 km and apogee distances above 404000 km, so a minimum below the
// mean distance is a perigee and never a ripple near apogee.
constexpr double kPerigeeSearchDays = 35.0;
constexpr double kPerigeeSearchStepDays = 0.25;
constexpr double kMeanDistanceKm = 385000.0;
constexpr double kPerigeeToleranceDays = 10.0 / 86400.0;

double sinDeg(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
double cosDeg(double degrees) { return std::cos(degrees * kRadiansPerDegree); }
double tanDeg(double degrees) { return std::tan(degrees * kRadiansPerDegree); }

// Into -180 (exclusive) to 180 (inclusive).
double signedAngle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a <= -180.0) a += 360.0;
  return a;
}

double positiveAngle(double degrees) {
  double a = std::fmod(degrees, 360.0);
  return a < 0.0 ? a + 360.0 : a;
}

// Geocentric distance with the lunar series cut at small terms: a few
// kilometres off the full series, which is plenty for locating a minimum and
// some thirty times quicker.
double coarseDistanceKm(double julianEphemerisDay) {
  ln_rect_posn r;
  ln_get_lunar_geo_posn(julianEphemerisDay, &r, 0.00001);
  return std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
}

double fullDistanceKm(double julianEphemerisDay) {
  ln_rect_posn r;
  ln_get_lunar_geo_posn(julianEphemerisDay, &r, 0.0);
  return std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
}

// The minimum of the geocentric distance between `early` and `late` (UTC),
// which must bracket exactly one minimum.
double refinePerigee(double early, double late, double deltaTDays) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = early;
  double b = late;
  double c = b - ratio * (b - a);
  double d = a + ratio * (b - a);
  double fc = fullDistanceKm(c + deltaTDays);
  double fd = fullDistanceKm(d + deltaTDays);
  while (b - a > kPerigeeToleranceDays) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = fullDistanceKm(c + deltaTDays);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = fullDistanceKm(d + deltaTDays);
    }
  }
  return (a + b) / 2.0;
}

double deltaTSeconds(double julianDay) {
  // Polynomial fits to the observed and predicted difference TT - UT; the
  // library's own extrapolation runs about a minute high by the 2020s, which
  // would move the Moon by 0.01 degree.
  double year = 2000.0 + (julianDay - kJ2000) / 365.25;
  if (year >= 1986.0 && year < 2005.0) {
    double t = year - 2000.0;
    return 63.86 + t * (0.3345 + t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (year >= 2005.0 && year < 2050.0) {
    double t = year - 2000.0;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  if (year >= 2050.0 && year < 2150.0) {
    double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - year);
  }
  return ln_get_dynamical_time_diff(julianDay);
}

}  // namespace

double dynamicalJulianDay(double julianDay) { return julianDay + deltaTSeconds(julianDay) / 86400.0; }

EquatorialPosition moonGeocentric(double julianEphemerisDay) {
  // The library's lunar right ascension and declination are referred to the
  // mean equator and equinox of J2000. Precess them to the date, then add
  // nutation, so that they can be set against the apparent sidereal time.
  ln_equ_posn j2000;
  ln_get_lunar_equ_coords_prec(julianEphemerisDay, &j2000, 0.0);
  ln_equ_posn mean;
  ln_get_equ_prec2(&j2000, kJ2000, julianEphemerisDay, &mean);
  ln_nutation nutation;
  ln_get_nutation(julianEphemerisDay, &nutation);
  double obliquity = nutation.ecliptic + nutation.obliquity;
  double dPsi = nutation.longitude;
  double dEps = nutation.obliquity;
  double ra = mean.ra;
  double dec = mean.dec;
  double dRa = (cosDeg(obliquity) + sinDeg(obliquity) * sinDeg(ra) * tanDeg(dec)) * dPsi -
               cosDeg(ra) * tanDeg(dec) * dEps;
  double dDec = sinDeg(obliquity) * cosDeg(ra) * dPsi + sinDeg(ra) * dEps;
  return EquatorialPosition{positiveAngle(ra + dRa), dec + dDec, fullDistanceKm(julianEphemerisDay)};
}

double lastPerigeeBefore(double julianDay) {
  // Over one month TT - UT changes by a few milliseconds at most.
  double deltaTDays = dynamicalJulianDay(julianDay) - julianDay;
  // Samples run backwards from one step after `julianDay`, so that a
  // perigee in the last step is bracketed too.
  const int count = int(kPerigeeSearchDays / kPerigeeSearchStepDays) + 2;
  auto sampleTime = [&](int k) { return julianDay + kPerigeeSearchStepDays * (1 - k); };
  double newer = coarseDistanceKm(sampleTime(0) + deltaTDays);
  double current = coarseDistanceKm(sampleTime(1) + deltaTDays);
  double fallback = sampleTime(1);
  double fallbackDistance = current;
  for (int k = 1; k + 1 < count; ++k) {
    double older = coarseDistanceKm(sampleTime(k + 1) + deltaTDays);
    if (current < newer && current <= older && current < kMeanDistanceKm) {
      double perigee = refinePerigee(sampleTime(k + 1), sampleTime(k - 1), deltaTDays);
      // A perigee found a few seconds after `julianDay` is this one, within
      // the search's tolerance.
      if (perigee <= julianDay + kPerigeeToleranceDays) return std::fmin(perigee, julianDay);
    }
    if (current < fallbackDistance) {
      fallback = sampleTime(k);
      fallbackDistance = current;
    }
    newer = current;
    current = older;
  }
  // Not reached for any date the lunar theory covers; the nearest sample is
  // the best answer there is.
  return fallback;
}

MoonView moonView(GeoPosition station, double julianDay) {
  MoonView view;
  view.geocentric = moonGeocentric(dynamicalJulianDay(julianDay));
  view.lastPerigee = lastPerigeeBefore(julianDay);
  view.dayOfLunarMonth = julianDay - view.lastPerigee;
  view.latitudeMagnitude = std::fabs(station.latitude);

  // The local apparent sidereal angle: the right ascension on the station's
  // meridian.
  double localSidereal = ln_get_apparent_sidereal_time(julianDay) * 15.0 + station.longitude;

  // The station's place from the Earth's centre, in the same equatorial
  // frame as the Moon: geocentric latitude from the oblate figure.
  double u = std::atan2(kEarthAxisRatio * sinDeg(station.latitude), cosDeg(station.latitude));
  double rhoCos = std::cos(u) * kEarthEquatorialRadiusKm;
  double rhoSin = kEarthAxisRatio * std::sin(u) * kEarthEquatorialRadiusKm;
  double sx = rhoCos * cosDeg(localSidereal);
  double sy = rhoCos * sinDeg(localSidereal);
  double sz = rhoSin;

  const EquatorialPosition& g = view.geocentric;
  double mx = g.distanceKm * cosDeg(g.declination) * cosDeg(g.rightAscension);
  double my = g.distanceKm * cosDeg(g.declination) * sinDeg(g.rightAscension);
  double mz = g.distanceKm * sinDeg(g.declination);

  double x = mx - sx;
  double y = my - sy;
  double z = mz - sz;
  view.distanceKm = std::sqrt(x * x + y * y + z * z);
  view.declination = std::asin(z / view.distanceKm) / kRadiansPerDegree;
  double rightAscension = std::atan2(y, x) / kRadiansPerDegree;
  // The astronomers' hour angle grows westwards, from transit to set; the
  // station's screen counts eastwards.
  double westHourAngle = localSidereal - rightAscension;
  view.hourAngle = signedAngle(-westHourAngle);
  // Altitude against the station's own (geodetic) vertical.
  double sinAltitude = sinDeg(station.latitude) * sinDeg(view.declination) +
                       cosDeg(station.latitude) * cosDeg(view.declination) * cosDeg(westHourAngle);
  view.altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, sinAltitude))) / kRadiansPerDegree;
  return view;
}

}  // namespace orbivex

// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/moon.h"

#include <libnova/dynamical_time.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ephemeris/angles.h"

namespace orbivex {
namespace {

using namespace angles;

constexpr double kJ2000 = 2451545.0;
// The mean obliquity of the ecliptic at J2000 (IAU 1976): 84381.448".
constexpr double kJ2000Obliquity = 84381.448 / 3600.0;

// Between one apogee and the next the Moon takes 26.9 to 27.9 days, so a
// search 35 days back always finds one. Apogee distances lie above
// 404000 km and perigee distances below 371000 km: a maximum beyond the mean
// distance is an apogee. The distance is smooth enough there that samples a
// day apart show its maximum and a parabola through three of them lands
// within minutes of it.
constexpr double kApogeeSearchDays = 35.0;
constexpr double kApogeeSearchStepDays = 1.0;
constexpr double kMeanDistanceKm = 385000.0;
// The second parabola's half-width, and the half-width of the two samples
// that place the maximum about its vertex.
constexpr double kApogeeNarrowDays = 0.05;
constexpr double kApogeePlaceDays = 0.02;
// An apogee placed this close after the moment is the moment's own.
constexpr double kApogeeToleranceDays = 2.0 / 86400.0;

// Terms of the lunar series below these amplitudes are left out. The first
// puts the distance within 7 km of the full series and the second within a
// few metres of its shape near an apogee (its maximum within half a minute,
// its rate of change within 0.002 m/s), at under a tenth of a millisecond a
// call. The third keeps the place within 0.2 km (and its slope near an
// apogee the maximum within a second) at 0.15 ms; the full series costs
// 1.7 ms, as much as the rest of a start-up.
constexpr double kBracketSeries = 0.00001;
constexpr double kNarrowSeries = 0.0000001;
constexpr double kPlaceSeries = 0.00000001;
constexpr double kFullSeries = 0.0;

// The step over which the range rate is taken: the range changes its rate
// by 0.03 m/s a second at most, and the forward difference less half the
// step times that change is true to a thousandth of a metre per second.
constexpr double kRangeRateStepDays = 30.0 / 86400.0;
// The Earth's gravitational parameter.
constexpr double kEarthGmKm3PerS2 = 398600.4418;

double distanceKm(double julianEphemerisDay, double series) {
  ln_rect_posn r;
  ln_get_lunar_geo_posn(julianEphemerisDay, &r, series);
  return std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z);
}

// The offset from the middle sample to the vertex of the parabola through
// three samples `h` apart, and the parabola's second-order coefficient.
struct Vertex {
  double offset;
  double curvature;
};
Vertex parabolaVertex(double before, double middle, double after, double h) {
  const double second = before - 2.0 * middle + after;
  if (second >= 0.0) return {0.0, 0.0};  // not a maximum: keep the middle
  const double offset = std::fmax(-h, std::fmin(h, h * (before - after) / (2.0 * second)));
  return {offset, second / (2.0 * h * h)};
}

// The maximum of the geocentric distance near `t` (UTC), within `h` of it:
// a parabola through the narrow series at `t` and `h` either side, then the
// slope of the longer series. Nothing when the samples show no maximum
// within `h`.
std::optional<double> narrowToApogee(double t, double h, double deltaTDays) {
  const Vertex narrow =
      parabolaVertex(distanceKm(t - h + deltaTDays, kNarrowSeries), distanceKm(t + deltaTDays, kNarrowSeries),
                     distanceKm(t + h + deltaTDays, kNarrowSeries), h);
  if (narrow.curvature >= 0.0 || std::fabs(narrow.offset) >= h) return std::nullopt;
  t += narrow.offset;
  // The two cut series differ by terms too slow to bend the curve: the
  // narrow parabola's curvature and the longer series' slope place the
  // longer series' maximum.
  const double p = kApogeePlaceDays;
  const double slope =
      (distanceKm(t + p + deltaTDays, kPlaceSeries) - distanceKm(t - p + deltaTDays, kPlaceSeries)) / (2.0 * p);
  return t - std::fmax(-p, std::fmin(p, slope / (2.0 * narrow.curvature)));
}

// The maximum of the geocentric distance near `guess` (UTC), a sample
// nearer to it than to any other maximum, with `before` and `after` the
// distances a search step either side.
double placeApogee(double guess, double before, double middle, double after, double deltaTDays) {
  const double t = guess + parabolaVertex(before, middle, after, kApogeeSearchStepDays).offset;
  return narrowToApogee(t, kApogeeNarrowDays, deltaTDays).value_or(t);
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

namespace {

// The apparent geocentric position from the lunar series cut at `series`.
EquatorialPosition geocentricPosition(double julianEphemerisDay, double series) {
  // One call of the series gives the rectangular place on the mean ecliptic
  // and equinox of J2000. Turned through the obliquity of that same epoch
  // (not of the date: the two part by 0.013 degree a century, which would
  // tilt the declination by as much times the sine of the right ascension)
  // it is referred to the mean equator and equinox of J2000. That is then
  // precessed to the date and nutation added, so that it can be set against
  // the apparent sidereal time.
  ln_rect_posn r;
  ln_get_lunar_geo_posn(julianEphemerisDay, &r, series);
  ln_nutation nutation;
  ln_get_nutation(julianEphemerisDay, &nutation);
  const double y = r.Y * cosDeg(kJ2000Obliquity) - r.Z * sinDeg(kJ2000Obliquity);
  const double z = r.Y * sinDeg(kJ2000Obliquity) + r.Z * cosDeg(kJ2000Obliquity);
  ln_equ_posn j2000;
  j2000.ra = positiveAngle(std::atan2(y, r.X) / kRadiansPerDegree);
  j2000.dec = std::atan2(z, std::hypot(r.X, y)) / kRadiansPerDegree;
  ln_equ_posn mean;
  ln_get_equ_prec2(&j2000, kJ2000, julianEphemerisDay, &mean);
  double obliquity = nutation.ecliptic + nutation.obliquity;
  double dPsi = nutation.longitude;
  double dEps = nutation.obliquity;
  double ra = mean.ra;
  double dec = mean.dec;
  double dRa =
      (cosDeg(obliquity) + sinDeg(obliquity) * sinDeg(ra) * tanDeg(dec)) * dPsi - cosDeg(ra) * tanDeg(dec) * dEps;
  double dDec = sinDeg(obliquity) * cosDeg(ra) * dPsi + sinDeg(ra) * dEps;
  return EquatorialPosition{positiveAngle(ra + dRa), dec + dDec, std::sqrt(r.X * r.X + r.Y * r.Y + r.Z * r.Z)};
}

using Vector = Rectangular;

Vector rectangular(const EquatorialPosition& p) {
  return {p.distanceKm * cosDeg(p.declination) * cosDeg(p.rightAscension),
          p.distanceKm * cosDeg(p.declination) * sinDeg(p.rightAscension), p.distanceKm * sinDeg(p.declination)};
}

// The local apparent sidereal angle: the right ascension on the station's
// meridian, degrees.
double localSiderealDegrees(GeoPosition station, double julianDay) {
  return ln_get_apparent_sidereal_time(julianDay) * 15.0 + station.longitude;
}

Vector stationVector(GeoPosition station, double localSidereal) { return stationFromCentre(station, localSidereal); }

}  // namespace

EquatorialPosition moonGeocentric(double julianEphemerisDay) {
  return geocentricPosition(julianEphemerisDay, kFullSeries);
}

namespace {

// The day-by-day scan of the 35 days before `julianDay` for the latest
// maximum of the distance: the safe way, at some forty calls of the series.
double scanForApogee(double julianDay, double deltaTDays) {
  // Samples run backwards from one step after `julianDay`, so that an
  // apogee in the last step is bracketed too.
  const int count = int(kApogeeSearchDays / kApogeeSearchStepDays) + 2;
  auto sampleTime = [&](int k) { return julianDay + kApogeeSearchStepDays * (1 - k); };
  double newer = distanceKm(sampleTime(0) + deltaTDays, kBracketSeries);
  double current = distanceKm(sampleTime(1) + deltaTDays, kBracketSeries);
  double fallback = sampleTime(1);
  double fallbackDistance = current;
  for (int k = 1; k + 1 < count; ++k) {
    double older = distanceKm(sampleTime(k + 1) + deltaTDays, kBracketSeries);
    if (current > newer && current >= older && current > kMeanDistanceKm) {
      double apogee = placeApogee(sampleTime(k), older, current, newer, deltaTDays);
      // An apogee found a second or two after `julianDay` is this one,
      // within the search's tolerance.
      if (apogee <= julianDay + kApogeeToleranceDays) return std::fmin(apogee, julianDay);
    }
    if (current > fallbackDistance) {
      fallback = sampleTime(k);
      fallbackDistance = current;
    }
    newer = current;
    current = older;
  }
  // Not reached for any date the lunar theory covers; the farthest sample
  // is the best answer there is.
  return fallback;
}

// The Moon's mean anomaly is 180 degrees at the mean apogee, and it turns
// once an anomalistic month. The true apogee strays from the mean one by up
// to 0.55 day, mostly with twice the Moon's mean elongation from the Sun.
// The periodic terms below (a least-squares fit to this theory's apogees
// over 1900 to 2100, in days, of the elongation D, the Sun's mean anomaly M
// and the Moon's argument of latitude F at the mean apogee) bring that
// within 0.01 day, close enough for one parabola of the longer series
// 0.02 day either side to place it.
constexpr double kMeanAnomalyAtJ2000 = 134.9633964;
constexpr double kMeanAnomalyPerCentury = 477198.8675055;
constexpr double kElongationAtJ2000 = 297.8501921;
constexpr double kElongationPerCentury = 445267.1114034;
constexpr double kSunAnomalyAtJ2000 = 357.5291092;
constexpr double kSunAnomalyPerCentury = 35999.0502909;
constexpr double kLatitudeArgumentAtJ2000 = 93.2720950;
constexpr double kLatitudeArgumentPerCentury = 483202.0175233;
constexpr double kAnomalisticMonthDays = 27.554550;
constexpr double kApogeeGuessOffsetDays = -0.00123;
struct ApogeeTerm {
  int d, m, f;
  double days;
};
constexpr ApogeeTerm kApogeeTerms[] = {
    {2, 0, 0, 0.43914},   {4, 0, 0, 0.06836},  {0, 1, 0, 0.04563},  {2, -1, 0, 0.04265}, {0, 0, 2, 0.02116},
    {1, 0, 0, -0.01888},  {6, 0, 0, 0.01448},  {4, -1, 0, 0.01129}, {2, 0, 2, 0.00472},  {8, 0, 0, 0.00353},
    {2, 0, -2, -0.00345}, {6, -1, 0, 0.00337}, {2, -2, 0, 0.00217}, {3, 0, 0, -0.00167}, {8, -1, 0, 0.00105},
    {4, -2, 0, 0.00096},  {10, 0, 0, 0.00094}};
constexpr double kApogeeGuessHalfWidthDays = 0.02;
// Where the guess misses by more, the narrow series looks 0.1 day either
// side.
constexpr double kApogeeWideHalfWidthDays = 0.1;

// The apogee near the mean apogee at `meanApogee` (UTC), nothing if the
// guess does not bracket it.
std::optional<double> apogeeNearMean(double meanApogee, double deltaTDays) {
  const double centuries = (meanApogee + deltaTDays - kJ2000) / 36525.0;
  const double d = kElongationAtJ2000 + kElongationPerCentury * centuries;
  const double m = kSunAnomalyAtJ2000 + kSunAnomalyPerCentury * centuries;
  const double f = kLatitudeArgumentAtJ2000 + kLatitudeArgumentPerCentury * centuries;
  double guess = meanApogee + kApogeeGuessOffsetDays;
  for (const ApogeeTerm& t : kApogeeTerms) guess += t.days * sinDeg(t.d * d + t.m * m + t.f * f);
  // Three samples of the longer series about the guess: their parabola's
  // vertex is the maximum within a second or two.
  const double h = kApogeeGuessHalfWidthDays;
  const Vertex v =
      parabolaVertex(distanceKm(guess - h + deltaTDays, kPlaceSeries), distanceKm(guess + deltaTDays, kPlaceSeries),
                     distanceKm(guess + h + deltaTDays, kPlaceSeries), h);
  if (v.curvature < 0.0 && std::fabs(v.offset) < h) return guess + v.offset;
  return narrowToApogee(guess, kApogeeWideHalfWidthDays, deltaTDays);
}

}  // namespace

double lastApogeeBefore(double julianDay) {
  // Over one month TT - UT changes by a few milliseconds at most.
  const double deltaTDays = dynamicalJulianDay(julianDay) - julianDay;
  const double centuries = (julianDay + deltaTDays - kJ2000) / 36525.0;
  const double sinceMeanApogee =
      positiveAngle(kMeanAnomalyAtJ2000 + kMeanAnomalyPerCentury * centuries - 180.0) / 360.0 * kAnomalisticMonthDays;
  const double meanApogee = julianDay - sinceMeanApogee;
  // The true apogee of the mean one ahead may already have passed; one
  // that strays farther than the guess covers is left to the scan.
  constexpr double kStrayDays = 1.0;
  const double ahead = meanApogee + kAnomalisticMonthDays;
  for (double centre : {ahead, meanApogee}) {
    if (centre - kStrayDays > julianDay) continue;
    const std::optional<double> apogee = apogeeNearMean(centre, deltaTDays);
    if (!apogee) break;
    // An apogee found a second or two after `julianDay` is this one,
    // within the search's tolerance.
    if (*apogee <= julianDay + kApogeeToleranceDays) return std::fmin(*apogee, julianDay);
  }
  return scanForApogee(julianDay, deltaTDays);
}

MoonView moonView(GeoPosition station, double julianDay) {
  MoonView view;
  // The cut series moves the Moon by at most 0.2 km (three
  // hundred-thousandths of a degree) from the full one, in a ninth of its
  // time.
  view.geocentric = geocentricPosition(dynamicalJulianDay(julianDay), kPlaceSeries);
  view.lastApogee = lastApogeeBefore(julianDay);
  view.dayOfLunarMonth = julianDay - view.lastApogee;
  view.latitudeMagnitude = std::fabs(station.latitude);

  const double localSidereal = localSiderealDegrees(station, julianDay);
  const Vector s = stationVector(station, localSidereal);
  const Vector m = rectangular(view.geocentric);
  const double x = m.x - s.x;
  const double y = m.y - s.y;
  const double z = m.z - s.z;
  view.distanceKm = std::sqrt(x * x + y * y + z * z);

  // The range rate from one more sample of the same series a step later:
  // the forward difference less half the step times the range's
  // acceleration, which the Earth's pull on the Moon and the station's
  // turning give (the Sun's pull, some 1e-8 km/s/s, is left out: it moves
  // the rate by a ten-thousandth of a metre a second).
  const double h = kRangeRateStepDays;
  const double seconds = h * kSecondsPerDay;
  const Vector later = rectangular(geocentricPosition(dynamicalJulianDay(julianDay + h), kPlaceSeries));
  const Vector sLater = stationVector(station, localSiderealDegrees(station, julianDay + h));
  const Vector d{x, y, z};
  const Vector v{((later.x - sLater.x) - x) / seconds, ((later.y - sLater.y) - y) / seconds,
                 ((later.z - sLater.z) - z) / seconds};
  const double r = view.distanceKm;
  const double forward =
      (std::sqrt((later.x - sLater.x) * (later.x - sLater.x) + (later.y - sLater.y) * (later.y - sLater.y) +
                 (later.z - sLater.z) * (later.z - sLater.z)) -
       r) /
      seconds;
  const double moonCube = std::pow(m.x * m.x + m.y * m.y + m.z * m.z, 1.5);
  const double w2 = kEarthTurnRadiansPerSecond * kEarthTurnRadiansPerSecond;
  // The relative acceleration: the Moon's towards the Earth's centre, less
  // the station's towards the axis.
  const Vector a{-kEarthGmKm3PerS2 * m.x / moonCube + w2 * s.x, -kEarthGmKm3PerS2 * m.y / moonCube + w2 * s.y,
                 -kEarthGmKm3PerS2 * m.z / moonCube};
  const double vv = v.x * v.x + v.y * v.y + v.z * v.z;
  const double acceleration = (vv - forward * forward) / r + (d.x * a.x + d.y * a.y + d.z * a.z) / r;
  view.rangeRateKmPerSecond = forward - 0.5 * acceleration * seconds;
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

MoonTrack moonTrack(double fromJulianDay, double toJulianDay) {
  MoonTrack track;
  track.stepDays = kMoonTrackStepDays;
  track.firstJulianDay = fromJulianDay - kMoonTrackStepDays;
  const int count = moonTrackNodeCount(fromJulianDay, toJulianDay);
  track.nodes.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double jd = track.firstJulianDay + i * kMoonTrackStepDays;
    const Vector m = rectangular(geocentricPosition(dynamicalJulianDay(jd), kPlaceSeries));
    track.nodes.push_back({m.x, m.y, m.z, ln_get_apparent_sidereal_time(jd) * 15.0});
  }
  countSiderealOn(track);
  return track;
}

}  // namespace orbivex
